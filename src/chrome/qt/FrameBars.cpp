/*
 * Handles the main window's bars as bits: barOf finds the widget of a bit, and visibleBits and
 * setBits read and change the six bars of kAllBars together. Full screen and automatic hiding each
 * use a BarMode. It is told on entry which bars show, and its return value names those to hide. An
 * application-wide event filter passes pointer moves near the top to the active mode, which shows
 * or hides its bars again. Turning either mode on first turns the other off. Bands keep the shown
 * bars between runs.
 */
#include "chrome/qt/FrameBars.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/TabBar.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

namespace tarnel {

namespace {
// The favorites and extension bars are left out, so the modes and visibleBits never touch them.
constexpr int kAllBars[] = {bar::kToolBar, bar::kAddressBar, bar::kSearchBar,
                            bar::kTabBar,  bar::kMenuBar,    bar::kStatusBar};
// The pointer this close to the top of the window brings the hidden bars back.
constexpr int kTopEdge = 4;
} // namespace

FrameBars::FrameBars(FrameServices& frame)
    : QObject(&frame.window()), frame_(frame), window_(frame.window()) {
    // Installed on the whole application because a mouse move goes to the widget under the
    // pointer, often a child of the window.
    qApp->installEventFilter(this);
}

QWidget* FrameBars::barOf(int bit) const {
    switch (bit) {
    case bar::kToolBar:
        return window_.findChild<QToolBar*>(QStringLiteral("MainToolBar"));
    case bar::kAddressBar:
        return window_.findChild<QToolBar*>(QStringLiteral("AddressBar"));
    case bar::kSearchBar:
        // Made by the search feature; absent without it.
        return window_.findChild<QToolBar*>(QStringLiteral("SearchBar"));
    case bar::kFavoritesBar1:
        // The favorites bar and the links bar, made by the favorites; absent without them.
        return window_.findChild<QToolBar*>(QStringLiteral("FavoritesBar"));
    case bar::kFavoritesBar2:
        return window_.findChild<QToolBar*>(QStringLiteral("LinksBar"));
    case bar::kExtensionBar:
        // The extension tools' bar; absent without them.
        return window_.findChild<QToolBar*>(QStringLiteral("ExtensionBar"));
    case bar::kTabBar:
        return frame_.tabStrip();
    case bar::kMenuBar:
        return window_.menuBar();
    case bar::kStatusBar:
        return window_.statusBar();
    default:
        return nullptr;
    }
}

int FrameBars::visibleBits() const {
    int bits = 0;
    for (int b : kAllBars)
        if (QWidget* w = barOf(b); w && !w->isHidden())
            bits |= b;
    return bits;
}

void FrameBars::setBits(int bits, bool visible) {
    for (int b : kAllBars)
        if (bits & b)
            if (QWidget* w = barOf(b))
                w->setVisible(visible);
}

void FrameBars::toggleBar(int bit) {
    if (QWidget* w = barOf(bit))
        w->setVisible(w->isHidden());
}

void FrameBars::restoreFrame() {
    // Both modes call this first, so switching either one brings a minimized or hidden window
    // back.
    if (window_.isMinimized() || window_.isHidden())
        window_.showNormal();
}

void FrameBars::setFullScreen(bool on) {
    restoreFrame();
    if (on == fullScreen_.on())
        return;
    SettingsStore& s = frame_.app().settings();
    if (on) {
        // Turning auto-hide off first brings its hidden bars back, so the visibleBits passed to
        // enter counts them as shown.
        if (autoHide_.on())
            setAutoHide(false);
        wasMaximized_ = window_.isMaximized();
        // Taken before showFullScreen changes them, and used when full screen is left.
        normalGeometry_ = window_.geometry();
        setBits(fullScreen_.enter(s.integer(SettingKey::FullScreenShow), visibleBits()), false);
        window_.showFullScreen();
    } else {
        setBits(fullScreen_.leave(), true);
        window_.showNormal();
        if (wasMaximized_)
            window_.showMaximized();
        else if (normalGeometry_.isValid())
            window_.setGeometry(normalGeometry_);
    }
    // Stored so that frameShown restores the mode at the next start.
    s.set(SettingKey::FullScreen, on ? 1 : 0);
}

void FrameBars::setAutoHide(bool on) {
    restoreFrame();
    if (on == autoHide_.on())
        return;
    SettingsStore& s = frame_.app().settings();
    if (on) {
        if (fullScreen_.on())
            setFullScreen(false);
        setBits(autoHide_.enter(s.integer(SettingKey::AutoHideShow), visibleBits()), false);
    } else {
        setBits(autoHide_.leave(), true);
    }
    s.set(SettingKey::AutoHide, on ? 1 : 0);
}

bool FrameBars::eventFilter(QObject* watched, QEvent* event) {
    // Any event other than a mouse move, or any event while neither mode is on, is passed on. The
    // filter never swallows an event.
    if (event->type() != QEvent::MouseMove || !(fullScreen_.on() || autoHide_.on()))
        return QObject::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != &window_)
        return QObject::eventFilter(watched, event);
    const QPoint at = window_.mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // The upper bar area ends where the page area begins.
    const int pagesTop = window_.centralWidget() ? window_.centralWidget()->geometry().top() : 0;
    BarMode& mode = fullScreen_.on() ? fullScreen_ : autoHide_;
    // The first argument is whether the pointer is within kTopEdge (4) of the window's top; the
    // second, whether it is above the page area. With pages starting at y = 90, y = 2 gives true,
    // true, and y = 50 gives false, true.
    BarMode::Change change = mode.pointerMoved(at.y() < kTopEdge, at.y() < pagesTop);
    if (change != BarMode::Change::None)
        setBits(mode.hiddenBits(), change == BarMode::Change::Show);
    return QObject::eventFilter(watched, event);
}

const std::vector<int>& FrameBars::bandBits() {
    // The place in this list is the key's number, so reordering it would move saved states between
    // bars.
    static const std::vector<int> bands = {bar::kToolBar,      bar::kAddressBar,   bar::kSearchBar,
                                           bar::kTabBar,       bar::kExtensionBar, bar::kFavoritesBar1,
                                           bar::kFavoritesBar2};
    return bands;
}

void FrameBars::restoreBands() {
    const ProfileFile& file = frame_.app().settingsFile();
    const std::vector<int>& bands = bandBits();
    // A missing key reads as 1, so a bar with no saved state starts shown.
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (QWidget* w = barOf(bands[i]))
            w->setVisible(file.readInt("Bands", "bandb" + std::to_string(i), 1) != 0);
}

void FrameBars::exitStep(ExitStep step) {
    // Nothing is written unless the window is showing at the final settings step.
    if (step != ExitStep::FinalSettings || window_.isHidden())
        return;
    // A bar that full screen or the automatic hiding keeps out of sight is still one the user shows.
    const int hiddenByMode = fullScreen_.on() ? fullScreen_.hiddenBits()
                             : autoHide_.on() ? autoHide_.hiddenBits()
                                              : 0;
    ProfileFile& file = frame_.app().settingsFile();
    const std::vector<int>& bands = bandBits();
    file.edit([&](IniDocument& doc) {
        bool changed = false;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            QWidget* w = barOf(bands[i]);
            if (!w)
                continue;
            // A bar that a mode keeps hidden is saved as shown. For example, a tool bar hidden by
            // full screen gets 1.
            const int shown = !w->isHidden() || (hiddenByMode & bands[i]) ? 1 : 0;
            // A missing key counts as "1", so a shown bar without a key adds nothing to the file.
            const std::string key = "bandb" + std::to_string(i);
            // Written only when it differs: the file keeps the user's own text otherwise.
            if (ProfileFile::parseInt(doc.value("Bands", key).value_or("1"), 1) != shown) {
                doc.set("Bands", key, std::to_string(shown));
                changed = true;
            }
        }
        return changed;
    });
}

void FrameBars::frameShown() {
    // Bands come first, so the mode entered next sees the restored bars as the ones showing. Full
    // screen wins when both flags are set.
    restoreBands();
    const SettingsStore& s = frame_.app().settings();
    if (s.flag(SettingKey::FullScreen))
        setFullScreen(true);
    else if (s.flag(SettingKey::AutoHide))
        setAutoHide(true);
}

void FrameBars::bindCommands(CommandDispatcher& commands) {
    const std::pair<int, int> toggles[] = {{cmd::ToggleToolbar, bar::kToolBar},
                                           {cmd::ToggleAddressBar, bar::kAddressBar},
                                           {cmd::ToggleSearchBar, bar::kSearchBar},
                                           {cmd::ToggleTabBar, bar::kTabBar},
                                           {cmd::ToggleStatusBar, bar::kStatusBar}};
    for (auto [id, bit] : toggles)
        commands.bind(
            id, [this, bit = bit] { toggleBar(bit); },
            [this, bit = bit] {
                QWidget* w = barOf(bit);
                // The state pairs whether the bar exists with whether it is showing, and a missing
                // bar gives false, false.
                return CommandState{w != nullptr, w && !w->isHidden()};
            });
    commands.bind(
        cmd::FullScreen, [this] { setFullScreen(!fullScreen_.on()); },
        [this] {
            return CommandState{true, fullScreen_.on()};
        });
    commands.bind(
        cmd::AutoHideToolbars, [this] { setAutoHide(!autoHide_.on()); },
        [this] {
            return CommandState{true, autoHide_.on()};
        });
}

} // namespace tarnel
