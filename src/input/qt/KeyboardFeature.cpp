/*
 * Handles the keyboard for the main window: an application-wide event filter turns key presses
 * inside that window into commands from the accelerator table, and bindCommands attaches the
 * function keys, tab selection, address box, menu bar, new-page and show/hide commands to the
 * dispatcher. A GlobalHotKey toggles the window from anywhere, and its chord is loaded from
 * settings, changed through the options page and released at exit. Bringing the window back asks
 * the page manager's OnMainWindowRestore, and confirmed_ keeps the window-state handling from
 * asking a second time when toggleMainWindow already did. table_ is rebuilt whenever the preset
 * setting changes.
 */
#include "input/qt/KeyboardFeature.h"

#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "input/qt/DialogKey.h"
#include "input/qt/GlobalHotKey.h"
#include "input/qt/OtherProp.h"
#include "input/qt/QtKeys.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindowStateChangeEvent>

namespace tarnel {

using namespace keys;

namespace {

bool isTextField(const QWidget* w) {
    if (auto* box = qobject_cast<const QComboBox*>(w))
        return box->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

bool insideEngineView(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QWebEngineView*>(w))
            return true;
    return false;
}

// The items of File ▸ New by position; "NewWindow" names the one Ctrl+N runs.
int newMenuItem(int position) {
    switch (position) {
    case 2:
        return cmd::NewHomePage;
    case 3:
        return cmd::NewFromClipboard;
    case 5:
        return cmd::NewFromSelectedText;
    case 6:
        return cmd::NewFromSelectedLinks;
    case 8:
        return cmd::NewCurrentPage;
    case 9:
        return cmd::NewParentPage;
    case 10:
        return cmd::NewRootPage;
    default:
        return cmd::NewBlankPage;
    }
}

} // namespace

// What the function keys do to this frame.
class KeyboardFeature::Actions : public ShortcutActions {
  public:
    // Adapts the shortcut keys' requests to this frame; it is built fresh for each function-key
    // command.
    explicit Actions(FrameServices& frame) : frame_(frame) {}
    bool hasActivePage() const override { return frame_.activeChild() != nullptr; }
    void navigateActivePage(const std::string& text) override {
        if (CChildFrame* c = frame_.activeChild())
            c->view().Navigate(text);
    }
    void openPage(const std::string& text, bool inOrder) override {
        frame_.manager().OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, text, kNoPage, false, -1, false,
                                 inOrder ? TabPlacement::InOrder : TabPlacement::BySetting);
    }
    int newSequence() const override { return frame_.app().settings().integer(SettingKey::NewSequence); }
    void setNewSequence(int value) override { frame_.app().settings().set(SettingKey::NewSequence, value); }
    void runCommand(int id) override { frame_.runCommand(id); }
    void postCommand(int id) override { frame_.postCommand(id); }
    void findInPage(bool backwards) override {
        // When the find command is bound it does the work, and a backwards search uses
        // FindPrevious.
        if (frame_.commands().isBound(cmd::FindKeywordInPage)) {
            frame_.runCommand(backwards ? cmd::FindPrevious : cmd::FindKeywordInPage);
            return;
        }
        CChildFrame* c = frame_.activeChild();
        if (!c)
            return;
        // Without a search box the last text looked for is the keyword; the first search asks for one.
        const std::string& text = c->view().fields().findText;
        if (text.empty()) {
            frame_.runCommand(cmd::Find);
            return;
        }
        // Searches through the engine page directly with the remembered text, backwards when
        // asked.
        c->control().page()->findText(QString::fromStdString(text),
                                      backwards ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
    }
    void focusSearchBox() override {
        auto* box = frame_.window().findChild<QComboBox*>(QStringLiteral("searchBox"));
        // A hidden search box is left alone so focus does not move to something invisible.
        if (box && box->isVisible()) {
            box->setFocus(Qt::ShortcutFocusReason);
            if (box->lineEdit())
                box->lineEdit()->selectAll();
        }
    }

  private:
    FrameServices& frame_;
};

KeyboardFeature::KeyboardFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    hotKey_ = new GlobalHotKey(this);
    connect(hotKey_, &GlobalHotKey::pressed, this, &KeyboardFeature::toggleMainWindow);
    // Installed on the application, so key events reach this filter before any widget sees them.
    qApp->installEventFilter(this);
    // Menus ask here for a command's key text, which follows the current preset and the UseIeKey
    // setting.
    frame_.setMenuKeys([this](int id) {
        return table().menuKeyText(id, frame_.app().settings().flag(SettingKey::UseIeKey));
    });
}

KeyboardFeature::~KeyboardFeature() {
    qApp->removeEventFilter(this);
}

const AcceleratorTable& KeyboardFeature::table() {
    const auto preset = static_cast<KeyPreset>(frame_.app().settings().integer(SettingKey::KeyPreset));
    // Rebuilt only when the preset setting no longer matches, so a preset chosen in the options
    // applies at the next key press; the returned reference lasts until that rebuild.
    if (!table_ || table_->preset() != preset)
        table_ = std::make_unique<AcceleratorTable>(preset);
    return *table_;
}

ShortcutKeys KeyboardFeature::shortcutKeys() const {
    const SettingsStore& s = frame_.app().settings();
    // Read from the settings on every call, so edits to the shortcut texts take effect without a
    // restart.
    ShortcutKeys keys;
    for (int k = 0; k < ShortcutKeys::kCount; ++k)
        keys.texts[static_cast<size_t>(k)] = s.text(ShortcutKeys::kTextKeys[static_cast<size_t>(k)]);
    keys.useSC = s.flag(SettingKey::UseSC);
    keys.useIeKey = s.flag(SettingKey::UseIeKey);
    return keys;
}

void KeyboardFeature::bindCommands(CommandDispatcher& commands) {
    commands.bindRange(cmd::FunctionKeyF2, cmd::FunctionKeyF12, [this](int id) {
        Actions actions(frame_);
        shortcutKeys().run(id, actions);
    });
    commands.bindRange(cmd::SelectTab1, cmd::SelectTab10,
                       [this](int id) { selectTab(id - cmd::SelectTab1); });
    commands.bind(cmd::FocusAddressBox, [this] { focusAddressBox(); });
    commands.bind(cmd::DropAddressList, [this] { dropAddressList(); });
    commands.bind(cmd::ToggleMenuBar, [this] {
        QMenuBar* bar = frame_.window().menuBar();
        // Shows the menu bar when it is hidden and hides it when shown.
        bar->setVisible(bar->isHidden());
    });
    commands.bind(cmd::NewDefault, [this] {
        // The NewWindow setting is a position in File ▸ New; any position newMenuItem does not
        // list opens a blank page.
        frame_.runCommand(newMenuItem(frame_.app().settings().integer(SettingKey::NewWindow)));
    });
    commands.bind(
        cmd::UseShortcutKeys,
        [this] {
            SettingsStore& s = frame_.app().settings();
            // Flips the flag; the state function reports it as the checked mark.
            s.set(SettingKey::UseSC, s.flag(SettingKey::UseSC) ? 0 : 1);
        },
        [this] { return CommandState{true, frame_.app().settings().flag(SettingKey::UseSC)}; });
    commands.bind(cmd::SetupShortcutKeys, [this] {
        DialogKey dialog(frame_.app(), &frame_.window());
        dialog.exec();
    });
    // Proposes the given address in the shortcut dialog so a key can be assigned to it.
    frame_.addressAssigners().shortcutKey = [this](const QString& url) {
        DialogKey dialog(frame_.app(), &frame_.window());
        dialog.proposeAddress(url);
        dialog.exec();
    };
    commands.bind(cmd::ShowHide, [this] { toggleMainWindow(); }, [this] {
        // Hiding is offered only when something can bring the window back.
        const QMainWindow& w = frame_.window();
        const bool shown = w.isVisible() && !w.isMinimized();
        return CommandState{!shown || canComeBack(), false};
    });
}

void KeyboardFeature::addOptionsPages(OptionsDialog& dialog) {
    dialog.addPage(new COtherProp(*this, GlobalHotKey::supported()));
}

void KeyboardFeature::loadSettings() {
    const SettingsStore& s = frame_.app().settings();
    const int key = s.integer(SettingKey::ShowHideKey);
    // A key of 0 means no chord is set, and nothing is grabbed.
    if (key != 0) {
        heldChord_ = {key, static_cast<unsigned>(s.integer(SettingKey::ShowHideModifiers))};
        // Another program holding the key leaves it unregistered without a word.
        hotKeyRegistered_ = hotKey_->grab(heldChord_);
    }
}

void KeyboardFeature::exitStep(ExitStep step) {
    if (step == ExitStep::FinalSettings) {
        // The grab is given back before the program ends, so the chord is free for other programs.
        hotKey_->release();
        hotKeyRegistered_ = false;
    }
}

bool KeyboardFeature::changeHotKey(KeyChord chord) {
    const KeyChord previous = heldChord_;
    // grab releases the current chord before trying, so on failure the previous chord is grabbed
    // again; if that also fails, nothing is held and hotKeyRegistered_ says so.
    if (hotKey_->grab(chord)) {
        hotKeyRegistered_ = true;
        // Only a chord that was grabbed is stored.
        storeHotKey(chord);
        return true;
    }
    hotKeyRegistered_ = !previous.empty() && hotKey_->grab(previous);
    return false;
}

void KeyboardFeature::clearHotKey() {
    hotKey_->release();
    // Nothing is held any more: hiding must not leave the window out of reach.
    hotKeyRegistered_ = false;
    storeHotKey({});
}

void KeyboardFeature::storeHotKey(KeyChord chord) {
    heldChord_ = chord;
    SettingsStore& s = frame_.app().settings();
    s.set(SettingKey::ShowHideModifiers, static_cast<int>(chord.mods));
    s.set(SettingKey::ShowHideKey, chord.key);
    // Writes just the two hot-key entries to the settings file, so the change survives without a
    // full settings save.
    const SettingKey keys[] = {SettingKey::ShowHideModifiers, SettingKey::ShowHideKey};
    s.write(frame_.app().settingsFile(), keys);
}

// ------------------------------------------------------------------------------------------- keys

bool KeyboardFeature::runnable(int command) const {
    // An id nobody bound reads as disabled.
    return frame_.commands().state(command).enabled;
}

// Returns 0 whenever the key should go on to its widget, otherwise the command to run.
int KeyboardFeature::commandFor(KeyChord chord, QWidget* receiver) {
    const bool textField = isTextField(receiver);
    if (chord == ctrl(vk::Left) || chord == ctrl(vk::Right)) {
        // Inside a page the engine moves the caret through text it edits and hands every other
        // Ctrl+Left/Right back to the page window; our own text fields keep theirs.
        if (textField || insideEngineView(receiver))
            return 0;
        return chord.key == vk::Left ? cmd::PreviousPage : cmd::NextPage;
    }
    // Our own text fields keep their editing keys: Escape puts the page's address back in the address
    // box, Ctrl+A selects the field's text.
    if (textField && (chord == plain(vk::Escape) || chord == ctrl('A')))
        return 0;
    const int command = table().commandFor(chord);
    // A mapped command that is disabled or unbound also returns 0, so the key reaches the widget.
    return command && runnable(command) ? command : 0;
}

bool KeyboardFeature::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowStateChange && watched == &frame_.window()) {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Minimizing clears the flag so the next restore is checked again.
        if (frame_.window().isMinimized())
            confirmed_ = false;
        else if (change->oldState() & Qt::WindowMinimized) {
            // Restored by the desktop (the task bar): ask here, unless the hot key already asked.
            if (confirmed_)
                confirmed_ = false;
            else
                QTimer::singleShot(0, this, &KeyboardFeature::askOnRestore);
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys aimed at widgets inside the main window are considered; dialogs and other windows
    // keep theirs.
    if (!widget || widget->window() != &frame_.window())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyChord chord = qtkeys::chordOf(*key);
    // Keys without a modifier go to the widget unless they are Escape or F1 to F12, so plain
    // typing never reaches the table.
    if (chord.empty() || (chord.mods == 0 && chord.key != vk::Escape && (chord.key < vk::F1 || chord.key > vk::F1 + 11)))
        return false;
    const int command = commandFor(chord, widget);
    if (!command)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim the key before any shortcut of a child widget (the page windows' own menu) takes it.
        event->accept();
        return true;
    }
    frame_.runCommand(command);
    return true;
}

void KeyboardFeature::selectTab(int index) {
    PageWindowManager& m = frame_.manager();
    // An index past the last tab is ignored, so the tenth-tab command does nothing with fewer
    // tabs.
    if (index < 0 || index >= m.TabCount())
        return;
    m.ActivatePage(m.PageAtTab(index));
}

void KeyboardFeature::focusAddressBox() {
    QComboBox* box = frame_.addressBar();
    if (!box || !box->isVisible())
        return;
    box->setFocus(Qt::ShortcutFocusReason);
    if (QLineEdit* edit = box->lineEdit())
        edit->selectAll();
}

void KeyboardFeature::dropAddressList() {
    QComboBox* box = frame_.addressBar();
    if (!box || !box->isVisible())
        return;
    // The address box gets focus before its list opens; a second call closes an open list.
    focusAddressBox();
    if (box->view() && box->view()->isVisible())
        box->hidePopup();
    else
        box->showPopup();
}

// ---------------------------------------------------------------------------------- show and hide

void KeyboardFeature::toggleMainWindow() {
    QMainWindow& w = frame_.window();
    if (w.isVisible() && !w.isMinimized()) {
        hideMainWindow();
        return;
    }
    // The protected page's password comes before the page is seen again.
    if (!frame_.manager().OnMainWindowRestore()) {
        // Refused: a minimized but visible window is hidden again, so the page stays out of sight.
        if (w.isVisible())
            hideMainWindow();
        return;
    }
    // Restoring from minimized sends a window-state change; confirmed_ tells the filter that the
    // question was already asked.
    confirmed_ = w.isMinimized();
    // Comes back maximized when it was maximized before hiding.
    if (wasMaximized_)
        w.showMaximized();
    else
        w.showNormal();
    w.raise();
    w.activateWindow();
}

bool KeyboardFeature::canComeBack() const {
    return hotKeyRegistered_ || QSystemTrayIcon::isSystemTrayAvailable();
}

void KeyboardFeature::hideMainWindow() {
    // Without the hot key or a tray icon nothing could bring the window back.
    if (!canComeBack())
        return;
    QMainWindow& w = frame_.window();
    // Keeps an earlier maximized state when the window is already minimized, since a minimized
    // window no longer reports being maximized.
    wasMaximized_ = w.isMaximized() || (w.isMinimized() && wasMaximized_);
    // Minimizing before hiding leaves the window minimized while hidden, so toggleMainWindow sets
    // confirmed_ when bringing it back.
    w.showMinimized();
    w.hide();
}

void KeyboardFeature::askOnRestore() {
    QMainWindow& w = frame_.window();
    // One question at a time, however many state changes the window system reports meanwhile.
    if (asking_ || w.isMinimized() || !w.isVisible())
        return;
    asking_ = true;
    const bool ok = frame_.manager().OnMainWindowRestore();
    asking_ = false;
    // A refused restore minimizes the window again.
    if (!ok)
        w.showMinimized();
}

} // namespace tarnel
