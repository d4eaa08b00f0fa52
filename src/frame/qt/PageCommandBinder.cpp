/*
 * Registers a frame window's page commands with a CommandDispatcher. Each command id gets a
 * handler and usually a state function that reports enabled and checked. Most handlers act on the
 * active page window from FrameServices and do nothing without one; others walk every page view,
 * and several also write the chosen value into the SettingsStore so it becomes the default.
 * Handlers keep a pointer to the FrameServices and a reference to the store, so both must outlive
 * the bindings. bindCommands binds an id only when nothing is bound to it yet, while
 * bindAutoScrollCommands calls bind without that check.
 */
#include "frame/qt/PageCommandBinder.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/UrlUtil.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/DialogOpen.h"
#include "frame/qt/FrameServices.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "view/PageCommands.h"
#include "view/TarnelView.h"
#include "view/ViewStatus.h"
#include "view/qt/PagePrinter.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <cmath>
#include <functional>

namespace tarnel {

namespace {

// Returns null when the view's control is not a WebEngineControl; the all-pages zoom then skips
// that view.
WebEngineControl* engineOf(CTarnelView& view) {
    return dynamic_cast<WebEngineControl*>(&view.control());
}

// Converts the engine's zoom factor to a rounded percentage; for example, 1.25 gives 125.
int currentZoomPercent(WebEngineControl& control) {
    return static_cast<int>(std::lround(control.page()->zoomFactor() * 100.0));
}

void applyZoom(WebEngineControl& control, int commandId) {
    // When zoomPercentAfter returns no value, the zoom is left unchanged.
    if (std::optional<int> z = zoomPercentAfter(commandId, currentZoomPercent(control)))
        control.setZoomPercent(*z);
}

void applyBackground(CTarnelView& view, const std::string& colour) {
    // Only a colour text that backgroundColourScript accepts turns into a script; for any other
    // text nothing runs in the page.
    if (std::optional<std::string> script = backgroundColourScript(colour))
        view.control().runScript(*script);
}

void setEncoding(CChildFrame& child, std::string_view name) {
    QWebEnginePage* page = child.control().page();
    page->settings()->setDefaultTextEncoding(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // The new default encoding is applied by loading the page again.
    page->triggerAction(QWebEnginePage::Reload);
}

} // namespace

// Program-wide toggles flip their setting first and then tell the active view, so the setting
// changes even with no page open. Per-page toggles need an active page and report the default
// CommandState without one.
void bindAutoScrollCommands(FrameServices& frame, CommandDispatcher& commands) {
    FrameServices* f = &frame;
    SettingsStore& settings = frame.app().settings();
    auto active = [f] { return f->activeChild(); };

    commands.bind(
        cmd::AutoScroll,
        [active] {
            if (CChildFrame* c = active())
                c->view().ToggleAutoScroll();
        },
        [active] {
            CChildFrame* c = active();
            return c ? CommandState{true, c->view().fields().autoScrollOn} : CommandState{};
        });
    commands.bind(
        cmd::AutoScrollAll,
        [active, &settings] {
            // Flips the stored flag; the new value is then passed to the active view.
            const bool on = !settings.flag(SettingKey::UseAutoScroll);
            settings.set(SettingKey::UseAutoScroll, on ? 1 : 0);
            if (CChildFrame* c = active())
                c->view().AllPagesAutoScrollChanged(on);
        },
        [&settings] {
            return CommandState{true, settings.flag(SettingKey::UseAutoScroll)};
        });
    commands.bind(
        cmd::AutoScrollAfterLoad,
        [active, &settings] {
            if (CChildFrame* c = active())
                settings.set(SettingKey::AutoScrollAfterDL, c->view().ToggleScrollAfterLoad() ? 1 : 0);
        },
        [active] {
            CChildFrame* c = active();
            return c ? CommandState{true, c->view().fields().scrollAfterLoad} : CommandState{};
        });
    commands.bind(
        cmd::MouseControlsScrollSpeed,
        [active, &settings] {
            const bool on = !settings.flag(SettingKey::MouseCtrlSpeed);
            settings.set(SettingKey::MouseCtrlSpeed, on ? 1 : 0);
            if (CChildFrame* c = active())
                c->view().MouseSpeedControlChanged(on);
        },
        [&settings] {
            return CommandState{true, settings.flag(SettingKey::MouseCtrlSpeed)};
        });

    // Each id stores its own value into AutoScrollPage and shows checked while the setting equals
    // it; for example, ScrollByHalfPage stores 2.
    const std::pair<int, int> portions[] = {{cmd::ScrollByLine, 0},
                                            {cmd::ScrollByQuarterPage, 4},
                                            {cmd::ScrollByHalfPage, 2},
                                            {cmd::ScrollByPage, 1}};
    for (auto [id, value] : portions)
        commands.bind(
            id, [&settings, value = value] { settings.set(SettingKey::AutoScrollPage, value); },
            [&settings, value = value] {
                return CommandState{true, settings.integer(SettingKey::AutoScrollPage) == value};
            });

    const std::pair<int, int> speeds[] = {
        {cmd::ScrollSpeedSlow, 1}, {cmd::ScrollSpeedMedium, 2}, {cmd::ScrollSpeedFast, 3}};
    for (auto [id, speed] : speeds)
        commands.bind(
            id,
            [active, &settings, speed = speed] {
                // While the mouse controls the speed, the handler ignores these commands and the
                // state function shows them disabled.
                if (settings.flag(SettingKey::MouseCtrlSpeed))
                    return;
                settings.set(SettingKey::SrSpeed, speed);
                if (CChildFrame* c = active())
                    c->view().SetScrollSpeed(speed);
            },
            [active, &settings, speed = speed] {
                CChildFrame* c = active();
                // Checked when the active view's speed equals this item's value; for example,
                // ScrollSpeedMedium is checked at speed 2.
                return CommandState{!settings.flag(SettingKey::MouseCtrlSpeed),
                                    c && c->view().fields().scrollSpeed == speed};
            });
}

void PageCommandBinder::bindCommands(CommandDispatcher& commands) {
    FrameServices& frame = frame_;
    FrameServices* f = &frame_;

    // Every handler looks up the active page window first and quietly does nothing without one.
    auto onPage = [f](std::function<void(CChildFrame&)> fn) {
        return [f, fn] {
            if (CChildFrame* c = f->activeChild())
                fn(*c);
        };
    };
    // Does the same for state functions, and returns the default CommandState when no page window
    // is active.
    auto withPage = [f](std::function<CommandState(CChildFrame&)> fn) {
        return [f, fn] {
            CChildFrame* c = f->activeChild();
            return c ? fn(*c) : CommandState{};
        };
    };
    // Enabled exactly when a page window is active, and never checked.
    auto pageEnabled = [f] { return CommandState{f->activeChild() != nullptr, false}; };
    auto bind = [&commands](int id, CommandDispatcher::Handler handler,
                            CommandDispatcher::StateFn state = {}) {
        // An id that is already bound keeps its earlier handler and state, so earlier bindings
        // override the generic ones here.
        if (!commands.isBound(id))
            commands.bind(id, std::move(handler), std::move(state));
    };

    // Opening an address or a file, and another program window.
    bind(cmd::Open, [f] {
        SettingsStore& s = f->app().settings();
        DialogOpen dialog(s.flag(SettingKey::OpenInNew), s.flag(SettingKey::DirectOpenFile), &f->window());
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Both check boxes are saved as soon as the dialog is accepted, even if the text then
        // turns out to be empty.
        s.set(SettingKey::OpenInNew, dialog.openInNew() ? 1 : 0);
        s.set(SettingKey::DirectOpenFile, dialog.directOpenFile() ? 1 : 0);
        const std::string text = dialog.text().toStdString();
        if (text.empty())
            return;
        // Drive-form text without a colon is passed to localPathUrl together with the home
        // directory; any other text is navigated exactly as typed.
        const std::string address = url::isDriveForm(text) && text.find(':') == std::string::npos
                                        ? url::localPathUrl(text, QDir::homePath().toStdString())
                                        : text;
        PageWindowManager& m = f->manager();
        // The manager chooses the target page; navigation happens only when that id resolves to a
        // frame, which is then activated first.
        const PageId target = m.OpenDialogTarget(dialog.openInNew());
        if (CChildFrame* c = f->page(target)) {
            m.ActivatePage(target);
            c->view().Navigate(address);
        }
    });
    bind(cmd::NewInstance, [f] {
        // The new process gets the current profile root after --profile and starts in the current
        // directory; if it cannot be started, a warning box is shown.
        QStringList args{QStringLiteral("--profile"),
                         QString::fromStdString(f->app().layout().root.string())};
        if (!QProcess::startDetached(f->app().programFile(), args, QStringLiteral(".")))
            LangMessageBox(&f->window(), str::kRunToolFailed, QMessageBox::Ok, QMessageBox::Warning);
    });

    // Editing and saving.
    const std::pair<int, EditCommand> edits[] = {
        {cmd::Cut, EditCommand::Cut},       {cmd::Copy, EditCommand::Copy},
        {cmd::Paste, EditCommand::Paste},   {cmd::SelectAll, EditCommand::SelectAll},
        {cmd::SaveAs, EditCommand::SaveAs}, {cmd::SaveHtml, EditCommand::SaveAs}};
    // Cutting, copying and pasting are offered when the page has something to take them, as the engine
    // tells (a selection, an editable field with the focus).
    auto engineAction = [](int id) {
        switch (id) {
        case cmd::Cut:
            return QWebEnginePage::Cut;
        case cmd::Copy:
            return QWebEnginePage::Copy;
        case cmd::Paste:
            return QWebEnginePage::Paste;
        default:
            return QWebEnginePage::NoWebAction;
        }
    };
    for (const auto& [id, edit] : edits) {
        // Only Cut, Copy and Paste have an engine action whose enabled state is read; SelectAll,
        // SaveAs and SaveHtml are enabled whenever a page is active, and SaveHtml runs the same
        // SaveAs edit.
        const QWebEnginePage::WebAction action = engineAction(id);
        bind(id, onPage([edit](CChildFrame& c) { c.control().exec(edit); }),
             action == QWebEnginePage::NoWebAction
                 ? CommandDispatcher::StateFn(pageEnabled)
                 : withPage([action](CChildFrame& c) {
                       return CommandState{c.control().page()->action(action)->isEnabled(), false};
                   }));
    }

    // Printing: one printer helper per frame keeps the page setup between prints.
    auto* printer = new PagePrinter(&f->window());
    bind(cmd::Print, onPage([printer](CChildFrame& c) { printer->print(c.control().view()); }), pageEnabled);
    bind(cmd::PrintPreview, onPage([printer](CChildFrame& c) { printer->preview(c.control().view()); }),
         pageEnabled);
    bind(cmd::PageSetup, onPage([printer](CChildFrame&) { printer->pageSetup(); }), pageEnabled);

    // The source opens in a page window of its own, as the program's own page (never judged a popup).
    bind(cmd::ViewSource, onPage([f](CChildFrame& c) {
             const std::string url = c.view().locationUrl();
             // Skips an empty address and any address that already starts with view-source:, so
             // the prefix is never doubled.
             if (!url.empty() && url.rfind("view-source:", 0) != 0)
                 f->manager().OpenUrl(OpenMode::New, OpenKind::Text, "view-source:" + url, c.pageId(), true);
         }),
         pageEnabled);
    bind(cmd::Properties, onPage([f](CChildFrame& c) {
             QMessageBox::information(&f->window(), c.control().page()->title(),
                                      QString::fromStdString(c.view().locationUrl()));
         }),
         pageEnabled);

    // Text size: the engine's zoom stands in for the five sizes; each change is also the default for new
    // page views.
    for (int id : {cmd::TextSizeLargest, cmd::TextSizeLarge, cmd::TextSizeMedium, cmd::TextSizeSmall,
                   cmd::TextSizeSmallest, cmd::TextLarger, cmd::TextSmaller}) {
        // Relies on the five fixed sizes being consecutive ids from TextSizeLargest to
        // TextSizeSmallest; TextLarger and TextSmaller are never shown checked.
        bool isSize = id >= cmd::TextSizeLargest && id <= cmd::TextSizeSmallest;
        bind(id, onPage([f, id](CChildFrame& c) {
                 int& size = c.view().fields().textSize;
                 std::optional<int> next = textSizeAfter(id, size);
                 // When textSizeAfter returns no size, neither the view, the setting nor the
                 // control changes.
                 if (!next)
                     return;
                 size = *next;
                 f->app().settings().set(SettingKey::DefFontSize, size);
                 c.control().setTextSize(size);
             }),
             withPage([id, isSize](CChildFrame& c) {
                 // A fixed size is checked when the stored size equals its offset from
                 // TextSizeLargest; for example, the id two after it is checked at textSize 2.
                 return CommandState{true, isSize && c.view().fields().textSize == id - cmd::TextSizeLargest};
             }));
    }

    // Encodings: the engine's default text encoding, then a reload. "DefaultCharSet" keeps the ticked item.
    for (int id : encodingCommands()) {
        // Every id from encodingCommands must have a name in encodingForCommand, because the
        // result is dereferenced here without a check.
        std::string_view name = *encodingForCommand(id);
        bind(id, onPage([f, id, name](CChildFrame& c) {
                 setEncoding(c, name);
                 f->app().settings().set(SettingKey::DefaultCharSet, id);
             }),
             withPage([f, id](CChildFrame&) {
                 // The tick follows the saved DefaultCharSet, not any one page's encoding, so
                 // every page shows the same item checked.
                 return CommandState{true, f->app().settings().integer(SettingKey::DefaultCharSet) == id};
             }));
    }

    // Zoom; Ctrl+Shift sends it to every page window, last tab first.
    for (int id : {cmd::Zoom50, cmd::Zoom100, cmd::Zoom150, cmd::ZoomIn, cmd::ZoomOut}) {
        bind(
            id,
            [f, id] {
                // Modifiers are read from the keyboard state when the handler runs, so a menu
                // click made while the keys are held also counts.
                Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
                if (zoomAppliesToAllPages(held & Qt::ControlModifier, held & Qt::ShiftModifier)) {
                    std::vector<CTarnelView*> views = f->pageViews();
                    for (auto it = views.rbegin(); it != views.rend(); ++it)
                        if (WebEngineControl* e = engineOf(**it))
                            applyZoom(*e, id);
                } else if (CChildFrame* c = f->activeChild()) {
                    applyZoom(c->control(), id);
                }
            },
            pageEnabled);
    }

    // Stopping and refreshing.
    bind(
        cmd::StopAll,
        [f] {
            for (CTarnelView* v : f->pageViews()) {
                v->control().stop();
                // Each view's progress is marked finished as soon as its control is stopped.
                v->page().progress = kProgressFinished;
            }
        },
        [f] {
            // Offered while some page is still loading.
            for (CTarnelView* v : f->pageViews())
                if (CChildFrame* c = f->pageOf(*v); c && c->control().page()->isLoading())
                    return CommandState{true, false};
            return CommandState{};
        });
    bind(
        cmd::RefreshAll,
        [f] {
            std::vector<CTarnelView*> views = f->pageViews();
            for (auto it = views.rbegin(); it != views.rend(); ++it)
                (*it)->Refresh();
        },
        pageEnabled);
    bind(cmd::RefreshComplete, onPage([](CChildFrame& c) {
             // The lock is cleared first, so after this command the page is no longer locked; the
             // control is then refreshed with true.
             c.view().ClearRefreshLock();
             c.control().refresh(true);
         }),
         pageEnabled);
    bind(cmd::BlockSelfRefresh, onPage([](CChildFrame& c) { c.view().ToggleRefreshLock(); }),
         withPage([](CChildFrame& c) {
             return CommandState{true, c.view().fields().refreshLock};
         }));
    bind(cmd::AutoRefresh,
         onPage([](CChildFrame& c) { c.view().SetAutoRefresh(!c.view().fields().autoRefreshOn); }),
         withPage([](CChildFrame& c) {
             return CommandState{true, c.view().fields().autoRefreshOn};
         }));

    // The refresh lock of the tab the tab menu was opened on.
    bind(
        cmd::BlockSelfRefreshTab,
        [f] {
            // Acts on the page the manager names as the command target, which may be a background
            // tab rather than the active page.
            if (CChildFrame* c = f->page(f->manager().CommandTargetPage()))
                c->view().ToggleRefreshLock();
        },
        [f] {
            CChildFrame* c = f->page(f->manager().CommandTargetPage());
            return c ? CommandState{true, c->view().fields().refreshLock} : CommandState{};
        });
    bind(cmd::SetRefreshInterval, onPage([f](CChildFrame& c) {
             CTarnelView::Fields& fields = c.view().fields();
             bool ok = false;
             int seconds = QInputDialog::getInt(&f->window(), LangString(str::kRefreshIntervalTitle),
                                                LangString(str::kRefreshIntervalPrompt),
                                                std::max(fields.refreshInterval, 1), 1, 24 * 3600, 1, &ok);
             if (!ok)
                 return;
             fields.refreshInterval = seconds;
             f->app().settings().set(SettingKey::AutoRefresh, seconds);
             // A running timer restarts with the new interval; a stopped timer stays stopped and
             // only the value changes.
             if (fields.refreshTimerRunning)
                 c.startRefreshTimer(seconds);
         }),
         pageEnabled);

    bindAutoScrollCommands(frame, commands);

    // One level up from the page's address.
    bind(cmd::UpOneLevel, onPage([](CChildFrame& c) {
             std::string url = c.view().locationUrl();
             std::string parent = GetParentUrl(url);
             // Navigates only when GetParentUrl gives a non-empty address that differs from the
             // current one, so nothing happens at the top level.
             if (!parent.empty() && parent != url)
                 c.view().Navigate(parent);
         }),
         pageEnabled);

    // Scrolling.
    for (int id : {cmd::ScrollPageUp, cmd::ScrollPageDown, cmd::ScrollTop, cmd::ScrollBottom, cmd::ScrollLeft,
                   cmd::ScrollRight})
        bind(id, onPage([id](CChildFrame& c) { c.control().runScript(scrollScript(id)); }), pageEnabled);

    // Background colour: only a checked colour text goes into the page's script.
    bind(
        cmd::SetBackgroundColor,
        [f] {
            SettingsStore& settings = f->app().settings();
            QColor start(QString::fromStdString(settings.text(SettingKey::BGColor)));
            // A stored colour that does not parse starts the dialog at white; cancelling yields an
            // invalid colour and changes nothing.
            QColor chosen = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), &f->window());
            if (!chosen.isValid())
                return;
            // The colour is stored as text from its red, green and blue parts and read back from
            // the store, so the active page gets the same text the other background commands use.
            settings.set(SettingKey::BGColor, colourText(chosen.red(), chosen.green(), chosen.blue()));
            if (CChildFrame* c = f->activeChild())
                applyBackground(c->view(), settings.text(SettingKey::BGColor));
        },
        [] {
            // Always enabled, even with no page open, because it edits the setting.
            return CommandState{true, false};
        });
    bind(cmd::BackgroundColorActive, onPage([f](CChildFrame& c) {
             applyBackground(c.view(), f->app().settings().text(SettingKey::BGColor));
         }),
         pageEnabled);
    bind(
        cmd::BackgroundColorAll,
        [f] {
            // Holds a reference into the store, which none of the calls in the loop writes to.
            const std::string& colour = f->app().settings().text(SettingKey::BGColor);
            for (CTarnelView* v : f->pageViews())
                applyBackground(*v, colour);
        },
        pageEnabled);
    bind(
        cmd::AutoBackgroundColor,
        [f] {
            SettingsStore& settings = f->app().settings();
            // Flips AutoSetBG between 0 and 1.
            settings.set(SettingKey::AutoSetBG, settings.flag(SettingKey::AutoSetBG) ? 0 : 1);
        },
        [f] {
            return CommandState{true, f->app().settings().flag(SettingKey::AutoSetBG)};
        });

    // Web proxy of the active page.
    bind(cmd::UseWebProxy, onPage([f](CChildFrame& c) {
             CTarnelView::Fields& fields = c.view().fields();
             // switchWebProxy works from the view's current state, the default proxy and the
             // address. The new flag and template are stored on the view before anything else,
             // even when the user is then told to choose a proxy first.
             WebProxySwitch s = switchWebProxy(fields.webProxyOn, fields.webProxyTemplate,
                                               f->app().settings().text(SettingKey::DefaultWebProxy),
                                               c.view().locationUrl());
             fields.webProxyOn = s.on;
             fields.webProxyTemplate = s.proxyTemplate;
             if (s.askForProxy) {
                 LangMessageBox(&f->window(), str::kChooseProxyFirst, QMessageBox::Ok,
                                QMessageBox::Information);
                 return;
             }
             // Reloads the current address with the third argument true only when the switch asks
             // for it.
             if (s.renavigate)
                 c.view().Navigate(c.view().locationUrl(), {}, true);
         }),
         withPage([](CChildFrame& c) {
             return CommandState{true, c.view().fields().webProxyOn};
         }));

    // The system's default browser gets the page's web address as one URL, nothing else.
    bind(cmd::OpenInIe, onPage([](CChildFrame& c) {
             std::string url = c.view().locationUrl();
             // Only addresses that mayOpenInDefaultBrowser accepts are opened; StrictMode makes
             // QUrl reject malformed text instead of repairing it.
             if (mayOpenInDefaultBrowser(url))
                 QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
         }),
         pageEnabled);
}

} // namespace tarnel
