/*
 * Watches mouse events from the whole application and, for widgets that belong to a page's engine,
 * passes presses, releases, moves and wheel turns to `tracker_`, which decides whether the page
 * sees each one. While a right-button gesture is drawn, a `GestureTrail` on the page's view
 * follows the pointer. A right click held back from the page is replayed to it afterwards. The
 * feature also binds the mode toggles and the open-link commands, and loads and stores the gesture
 * table through the settings file. Commands, scrolling and status text act on `page_`, the page of
 * the last right press.
 */
#include "input/qt/GestureFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/UrlUtil.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "input/qt/GestureProp.h"
#include "input/qt/GestureTrail.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWheelEvent>

namespace tarnel {

namespace {

constexpr int kGestureLabel = 61226;
constexpr int kFirstDirectionText = 61239; // up, down, left, right

// True only when neither Shift nor Ctrl is held; other modifiers such as Alt are ignored, so Alt
// with the right button still counts as a plain press.
bool noShiftOrCtrl(const QInputEvent& e) {
    return (e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0;
}

// Addresses an open-link command may open in a new page; script addresses never leave their page.
bool openableLink(const std::string& link) {
    static constexpr std::string_view kPrefixes[] = {"http://", "https://", "file://",
                                                     "ftp://",  "www.",     "ftp."};
    for (std::string_view p : kPrefixes)
        if (url::startsWithNoCase(link, p))
            return true;
    return false;
}

} // namespace

// The application-wide filter sees a widget's events before the widget does, so a press on an
// engine widget can be kept from the page; the destructor removes the filter again.
GestureFeature::GestureFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    qApp->installEventFilter(this);
}

GestureFeature::~GestureFeature() {
    qApp->removeEventFilter(this);
}

// `table_` keeps its default contents until this loads it from a snapshot of the settings file.
void GestureFeature::lateInit() {
    table_ = GestureTable::load(*frame_.app().settingsFile().snapshot());
}

// The table in memory is replaced before the write, so it holds the new table even when the edit
// reports failure through the returned value.
bool GestureFeature::storeTable(GestureTable table) {
    table_ = std::move(table);
    return frame_.app().settingsFile().edit([this](IniDocument& ini) {
        table_.save(ini);
        return true;
    });
}

// Without an active language the four texts are single letters; otherwise they are four
// consecutive string ids starting at `kFirstDirectionText`, in the order up, down, left, right.
std::array<std::string, 4> GestureFeature::directionTexts() {
    if (!Lang::instance().LanguageActive())
        return {"U", "D", "L", "R"};
    std::array<std::string, 4> texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = LangString(kFirstDirectionText + static_cast<int>(i)).toStdString();
    return texts;
}

// `mouseEvent` calls this on every event it handles, so a changed option takes effect at the next
// mouse event.
MouseSettings GestureFeature::readSettings() const {
    const SettingsStore& s = frame_.app().settings();
    MouseSettings m;
    m.gestures = s.flag(SettingKey::RMouseGesture);
    m.drag = s.flag(SettingKey::RMouseDrag);
    m.showGuide = s.flag(SettingKey::ShowGesture);
    m.wheelTab = s.flag(SettingKey::WheelTab);
    m.leftDown = s.integer(SettingKey::LButtonDown);
    m.leftDouble = s.integer(SettingKey::LDbClick);
    m.middleDown = s.integer(SettingKey::MButtonDown);
    m.rightDown = s.integer(SettingKey::RButtonDown);
    m.leftRight = s.integer(SettingKey::LeftRight);
    m.rightLeft = s.integer(SettingKey::RightLeft);
    return m;
}

void GestureFeature::bindCommands(CommandDispatcher& commands) {
    // Each toggle is always enabled, and it shows checked while its own flag is set.
    auto modeState = [this](SettingKey key) {
        return [this, key] { return CommandState{true, frame_.app().settings().flag(key), 0}; };
    };
    commands.bind(
        cmd::MouseGestures, [this] { toggleMode(false); }, modeState(SettingKey::RMouseGesture));
    commands.bind(
        cmd::MouseDragMode, [this] { toggleMode(true); }, modeState(SettingKey::RMouseDrag));
    // From a menu the pointer is on the menu: these open the link the pointer last rested on in the page,
    // and show disabled while it rests on none.
    auto linkState = [this] {
        // Enabled only while the active page's hovered link passes `openableLink`, the same test
        // `openLinkUnderPointer` applies before opening.
        CChildFrame* c = frame_.activeChild();
        return CommandState{c && openableLink(c->control().hoveredLink()), false, 0};
    };
    commands.bind(
        cmd::OpenLink, [this] { openLinkUnderPointer(1); }, linkState);
    commands.bind(
        cmd::OpenLinkForeground, [this] { openLinkUnderPointer(2); }, linkState);
    commands.bind(
        cmd::OpenLinkBackground, [this] { openLinkUnderPointer(4); }, linkState);
}

void GestureFeature::addOptionsPages(OptionsDialog& dialog) {
    dialog.addPage(new CGestureProp(*this));
}

// Turning one mode on clears the other, but turning it off leaves the other alone: with gestures
// on and drag off, toggling drag gives drag 1 and gestures 0; toggling drag again gives both 0.
void GestureFeature::toggleMode(bool drag) {
    SettingsStore& s = frame_.app().settings();
    const SettingKey mine = drag ? SettingKey::RMouseDrag : SettingKey::RMouseGesture;
    const SettingKey other = drag ? SettingKey::RMouseGesture : SettingKey::RMouseDrag;
    const bool on = !s.flag(mine);
    s.set(mine, on ? 1 : 0);
    // The right button either draws or drags.
    if (on)
        s.set(other, 0);
}

bool GestureFeature::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    // The replayed right click sets `replaying_`, so its press and release reach the engine
    // untracked instead of starting a new gesture.
    if (replaying_ || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    CChildFrame* page = CChildFrame::ofEngineSurface(widget, frame_.window());
    // Events of widgets that are not a page's engine surface always go through untouched.
    return page && mouseEvent(widget, page, event);
}

bool GestureFeature::mouseEvent(QWidget* widget, CChildFrame* page, QEvent* event) {
    tracker_.setSettings(readSettings());
    if (event->type() == QEvent::Wheel) {
        auto* e = static_cast<QWheelEvent*>(event);
        // A wheel turn is consumed only when the tracker takes it; here the tracker is told
        // whether the right button alone is held, with no Shift or Ctrl.
        const bool onlyRight = e->buttons() == Qt::RightButton && noShiftOrCtrl(*e);
        if (!tracker_.wheel(e->angleDelta().y(), onlyRight))
            return false;
        if (trail_)
            trail_->finish();
        return true;
    }
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint at = e->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::RightButton) {
            // `page_` is recorded on every right press, even one the tracker lets through to the
            // page.
            page_ = page;
            if (!tracker_.rightPress(at.x(), at.y()))
                return false;
            const MouseSettings& s = tracker_.settings();
            if (tracker_.capturing() && s.gestures && !s.drag) {
                // The trail is a child of one view: a press in another page's view deletes the old
                // trail so that a new one is made there.
                if (trail_ && trail_->parentWidget() != page->control().view())
                    delete trail_.data();
                if (!trail_)
                    trail_ = new GestureTrail(page->control().view());
                // The trail lives in the view, so the point is mapped from the engine widget into
                // the view's coordinates.
                trail_->start(widget->mapTo(page->control().view(), at));
            }
            return true;
        }
        if (e->button() == Qt::LeftButton) {
            // A left double-click is swallowed only when the tracker says so.
            if (event->type() == QEvent::MouseButtonDblClick)
                return tracker_.leftDoubleClick();
            // The page never sees the left click of a rocker, so it starts no selection.
            if (tracker_.settings().rightLeft && e->buttons() == (Qt::LeftButton | Qt::RightButton) &&
                noShiftOrCtrl(*e))
                return true;
            // A plain left press is recorded for the tracker but still reaches the page.
            tracker_.leftPress();
            return false;
        }
        if (e->button() == Qt::MiddleButton)
            return tracker_.middlePress();
        return false;
    case QEvent::MouseMove:
        // Moves matter only while a capture runs and only on the page where the right press
        // landed.
        if (!tracker_.capturing() || page != page_)
            return false;
        if (!(e->buttons() & Qt::RightButton)) {
            // The release went elsewhere: the page gets its pointer back.
            tracker_.cancel();
            if (trail_)
                trail_->finish();
            return false;
        }
        // The last argument is true only while the right button alone is held, with no Shift or
        // Ctrl.
        tracker_.move(at.x(), at.y(), e->buttons() == Qt::RightButton && noShiftOrCtrl(*e));
        if (trail_ && trail_->isVisible())
            trail_->extend(widget->mapTo(page->control().view(), at));
        // The page saw no press: it gets no moves of a held button it knows nothing of.
        return true;
    case QEvent::MouseButtonRelease:
        if (e->button() == Qt::RightButton) {
            // The argument reports a rocker: the left button still held with no Shift or Ctrl.
            // `Pass` lets the release reach the page; `Replay` swallows it after sending the whole
            // click; any other result just swallows it.
            const auto release = tracker_.rightRelease(e->buttons() == Qt::LeftButton && noShiftOrCtrl(*e));
            if (trail_)
                trail_->finish();
            if (release == GestureTracker::Release::Replay)
                replayRightClick(widget, *e);
            return release != GestureTracker::Release::Pass;
        }
        if (e->button() == Qt::LeftButton) {
            // A left release with the right button still down is a rocker; the page never sees it
            // when the tracker takes it.
            if (!tracker_.leftRelease(e->buttons() == Qt::RightButton && noShiftOrCtrl(*e)))
                return false;
            if (trail_)
                trail_->finish();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void GestureFeature::replayRightClick(QWidget* widget, const QMouseEvent& release) {
    // The press was kept from the page while it might have become a gesture: the page gets the whole
    // click now, and opens its menu at the pointer as for any right click.
    const QPointF at = release.position();
    const QPointF global = release.globalPosition();
    replaying_ = true;
    // Both synthetic events go out synchronously while `replaying_` is set; the press adds the
    // right button to the buttons the release still reports as down.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton,
                      Qt::RightButton | release.buttons(), release.modifiers());
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::RightButton, release.buttons(),
                   release.modifiers());
    QCoreApplication::sendEvent(widget, &up);
    replaying_ = false;
}

// Id 0 does nothing but counts as handled; the three link commands run at once with modes 1, 2 and
// 4, and every other id is posted.
bool GestureFeature::runCommand(int id) {
    switch (id) {
    case 0:
        return true;
    case cmd::OpenLink:
        return openLinkUnderPointer(1);
    case cmd::OpenLinkForeground:
        return openLinkUnderPointer(2);
    case cmd::OpenLinkBackground:
        return openLinkUnderPointer(4);
    default:
        // After the mouse event: a command that closes or switches pages must not run inside it.
        frame_.postCommand(id);
        return true;
    }
}

bool GestureFeature::openLinkUnderPointer(int mode) {
    // Uses the page of the last right press, and the active page when none is recorded.
    CChildFrame* page = page_ ? page_.data() : frame_.activeChild();
    if (!page)
        return false;
    const std::string link = page->control().hoveredLink();
    if (!openableLink(link))
        return false;
    // Mode 1 follows the setting for new pages, 2 in front, 4 behind: the choice goes with the request.
    const bool activate = mode == 2 || (mode == 1 && frame_.app().settings().flag(SettingKey::ActiveNew));
    frame_.manager().OpenUrl(OpenMode::New, OpenKind::Text, link, page->pageId(), activate, -1, false,
                             TabPlacement::BySetting, mode == 1 ? 0 : mode);
    return true;
}

void GestureFeature::scrollPageBy(int dx, int dy) {
    if (!page_)
        return;
    // The scroll call runs in the application's script world, not in the page's own world.
    page_->control().page()->runJavaScript(QStringLiteral("window.scrollBy(%1,%2)").arg(dx).arg(dy),
                                           QWebEngineScript::ApplicationWorld);
}

void GestureFeature::strokesChanged(const std::string& letters, int command) {
    // The status text joins the localized label, the stroke letters, the direction texts and the
    // command's name.
    const std::string text = GestureTable::guideText(LangString(kGestureLabel).toStdString(), letters,
                                                     directionTexts(), CommandName(command).toStdString());
    frame_.setStatusText(QString::fromStdString(text));
}

} // namespace tarnel
