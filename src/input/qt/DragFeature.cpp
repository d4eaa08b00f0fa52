#include "input/qt/DragFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/UrlUtil.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "input/qt/MouseProp.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>
#include <cmath>
#include <string>

namespace tarnel {

namespace {

// What the drop gives the engine's own drag: a copy, so a text dragged out of a field is never cut there.
Qt::DropAction dropAction(const QDropEvent& e) {
    if (e.possibleActions() & Qt::CopyAction)
        return Qt::CopyAction;
    if (e.possibleActions() & Qt::LinkAction)
        return Qt::LinkAction;
    return e.proposedAction();
}

std::string trimmed(const QString& text) {
    return url::trimForLoad(text.toStdString());
}

} // namespace

DragFeature::DragFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame), commands_(frame) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A drag that comes in after the user went to another program is not one of ours.
        if (state != Qt::ApplicationActive)
            armed_ = false;
    });
}

DragFeature::~DragFeature() {
    qApp->removeEventFilter(this);
}

void DragFeature::bindCommands(CommandDispatcher& commands) {
    commands_.bindCommands(commands);
}

void DragFeature::addOptionsPages(OptionsDialog& dialog) {
    dialog.addPage(new CMouseProp);
}

DragSettings DragFeature::readSettings() const {
    const SettingsStore& s = frame_.app().settings();
    DragSettings d;
    d.image = {s.integer(SettingKey::ImgUp), s.integer(SettingKey::ImgDown), s.integer(SettingKey::ImgLeft),
               s.integer(SettingKey::ImgRight)};
    d.link = {s.integer(SettingKey::LinkUp), s.integer(SettingKey::LinkDown), s.integer(SettingKey::LinkLeft),
              s.integer(SettingKey::LinkRight)};
    d.text = {s.integer(SettingKey::TextUp), s.integer(SettingKey::TextDown), s.integer(SettingKey::TextLeft),
              s.integer(SettingKey::TextRight)};
    return d;
}

std::string DragFeature::hitScript(double x, double y) {
    // Runs in the program's own script world: the page's script cannot change what it reads, and nothing
    // of the page is run as code.
    // Whole CSS pixels, written without the locale (which may write a decimal comma).
    const std::string point = std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
    return std::string("(function(x,y){var link='',title='',img='',sel='',inSel=false;"
                       "for(var n=document.elementFromPoint(x,y);n;n=n.parentElement){"
                       "if(!img&&n instanceof HTMLImageElement)img=n.currentSrc||n.src||'';"
                       "if(n instanceof HTMLAnchorElement&&n.href){link=n.href;"
                       "title=(n.innerText||n.textContent||'').trim();break;}}"
                       "var s=window.getSelection();"
                       "if(s&&!s.isCollapsed){sel=s.toString();"
                       "for(var i=0;i<s.rangeCount&&!inSel;i++){var rs=s.getRangeAt(i).getClientRects();"
                       "for(var j=0;j<rs.length;j++){var r=rs[j];"
                       "if(x>=r.left&&x<=r.right&&y>=r.top&&y<=r.bottom){inSel=true;break;}}}}"
                       "return [inSel?'1':'0',link,title,img,sel];})(") +
           point + ")";
}

bool DragFeature::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    if (forwarding_ || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    CChildFrame* page = CChildFrame::ofEngineSurface(widget, frame_.window());
    if (!page)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            pressed(page, widget, e->position().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease:
        // The button came up without a drag: the engine's drag loop takes the release of a real one.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            armed_ = false;
        return false;
    case QEvent::Drop:
        if (!armed_)
            return false;
        drop(widget, static_cast<QDropEvent*>(event));
        return true;
    default:
        return dragEvent(widget, static_cast<QDropEvent*>(event));
    }
}

void DragFeature::pressed(CChildFrame* page, QWidget* surface, QPoint at) {
    armed_ = true;
    page_ = page;
    surface_ = surface;
    start_ = at;
    pressedAt_ = frame_.clock().now();
    hit_ = {};
    const unsigned serial = ++pressSerial_;
    const double zoom = std::max(0.01, page->control().page()->zoomFactor());
    QPointer<DragFeature> self(this);
    page->control().runScript(hitScript(at.x() / zoom, at.y() / zoom), [self, serial](const ScriptValue& v) {
        const auto* list = std::get_if<std::vector<std::string>>(&v);
        if (!self || serial != self->pressSerial_ || !list || list->size() < 5)
            return;
        PageHit& hit = self->hit_;
        hit.known = true;
        hit.inSelection = (*list)[0] == "1";
        hit.link = (*list)[1];
        hit.linkTitle = (*list)[2];
        hit.image = (*list)[3];
        hit.selection = (*list)[4];
    });
}

bool DragFeature::dragEvent(QWidget* surface, QDropEvent* event) {
    // Drags from elsewhere (other programs, the bars) stay the engine's, behind the page's drop guard.
    if (!armed_)
        return false;
    // The engine follows its own drag as usual; whatever it says of the point, the drop comes here.
    forwarding_ = true;
    QCoreApplication::sendEvent(surface, event);
    forwarding_ = false;
    event->setDropAction(dropAction(*event));
    event->accept();
    return true;
}

DragKind DragFeature::kindOf(const QMimeData* mime) const {
    if (hit_.known) {
        if (hit_.inSelection)
            return DragKind::Text;
        if (!hit_.link.empty())
            return DragKind::Link;
        if (!hit_.image.empty())
            return DragKind::Image;
    }
    // The page did not answer in time: the engine's drag of a link carries an address and words, of an
    // image an address alone, of a selection words alone.
    const bool words = mime && mime->hasText() && !mime->text().isEmpty();
    if (mime && mime->hasUrls() && !mime->urls().isEmpty())
        return words ? DragKind::Link : DragKind::Image;
    return words ? DragKind::Text : DragKind::Image;
}

void DragFeature::drop(QWidget* surface, QDropEvent* event) {
    armed_ = false;
    // The engine forgets the drag it followed; it never sees the drop.
    QDragLeaveEvent leave;
    forwarding_ = true;
    QCoreApplication::sendEvent(surface, &leave);
    forwarding_ = false;

    const QPoint at = event->position().toPoint();
    const QPoint end =
        surface_ && surface_ != surface ? surface_->mapFromGlobal(surface->mapToGlobal(at)) : at;
    const double held = std::chrono::duration<double>(frame_.clock().now() - pressedAt_).count();
    const QMimeData* mime = event->mimeData();
    DragKind kind = kindOf(mime);
    const DropPlan plan =
        DragActionTable(readSettings()).plan(kind, end.x() - start_.x(), end.y() - start_.y(), held);
    emit dropped(static_cast<int>(kind), static_cast<int>(plan.outcome), plan.command);
    if (plan.outcome == DropOutcome::Refuse) {
        event->ignore();
        return;
    }
    event->setDropAction(dropAction(*event));
    event->accept();

    DragState& s = commands_.state();
    s.set = true;
    s.hit = hit_;
    s.page = page_;
    s.surface = surface_;
    s.start = start_;
    const std::string text = mime && mime->hasText() ? trimmed(mime->text()) : std::string();
    // The engine's drag of a link carries its address as the URL and its words as the text.
    const std::string link = mime && mime->hasUrls() && !mime->urls().isEmpty()
                                 ? mime->urls().front().toString().toStdString()
                                 : hit_.link;
    if (kind == DragKind::Link && held > DragActionTable::kSlowDropSeconds) {
        kind = DragKind::Text;
        s.address = s.text = link;
    } else if (kind == DragKind::Link) {
        s.address = link;
        s.text = text.empty() ? hit_.linkTitle : text;
    } else if (kind == DragKind::Image) {
        // The image's address from the page; the drag's own address when the page did not say.
        if (s.hit.image.empty())
            s.hit.image = link;
        s.address = s.hit.image;
        s.text.clear();
        if (s.address.empty())
            frame_.setStatusText(LangString(str::kNoDraggableImage));
    } else {
        s.address = s.text = text.empty() ? hit_.selection : text;
    }
    s.kind = kind;
    // After the drag loop has ended: menus, dialogs and new pages do not belong inside it.
    QTimer::singleShot(0, this, [this, plan, kind] {
        switch (plan.outcome) {
        case DropOutcome::Collector:
            commands_.toCollector();
            break;
        case DropOutcome::Menu:
            commands_.showMenu(kind);
            break;
        case DropOutcome::Command:
            // Commands that act on a dragged link (adding it to the favorites) read it from the frame.
            if (kind == DragKind::Link)
                frame_.setDraggedLink({commands_.state().text, commands_.state().address});
            frame_.runCommand(plan.command);
            break;
        case DropOutcome::Refuse:
        case DropOutcome::Nothing:
            break;
        }
    });
}

} // namespace tarnel
