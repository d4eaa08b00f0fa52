// Every enabled item of the main menu, the tab menu and the tray menu, run on a served page, must change
// something a person can see: a page, a window or dialog, a setting, a file, the clipboard, the status bar.
#include "app/SettingsStore.h"
#include "app/SettingsTable.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/MenuLayout.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/MenuBuilder.h"
#include "frame/qt/TabBar.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "frame/qt/ChildFrame.h"
#include "view/qt/WebEngineControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QUrl>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>
#include <set>
#include <sstream>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

const char* kPage = R"(<html><head><title>Sweep</title></head><body style='height:3000px;width:3000px'>
<p id=words>Some words to find and <a href='/two.html'>a link</a> and <a href='/three.html'>another</a>.</p>
<form action='/sent.html'><input id=name name=name value='x'><input type=submit></form>
<img src='/img.gif'><script>document.cookie = 'sweep=1; max-age=99999'</script></body></html>)";

// Addresses handed to the desktop's programs (opening in another browser, mail) are caught here.
class DesktopCatcher : public QObject {
    Q_OBJECT
  public:
    QString opened;
  public slots:
    void open(const QUrl& url) { opened += url.toString() + ' '; }
};

DesktopCatcher& catcher() {
    static DesktopCatcher c;
    return c;
}

QString desktopOpened() {
    return catcher().opened;
}

// Other program processes started on the test's profile (another program window).
std::string programsUsing(const std::filesystem::path& profile) {
    std::string found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        // A process may end while it is read: such a read just finds nothing.
        const int fd = ::open((e.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        std::string cmdline;
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            cmdline.append(buf, static_cast<size_t>(n));
        ::close(fd);
        const std::string program = std::filesystem::path(cmdline.substr(0, cmdline.find('\0'))).filename();
        if (e.path().filename() != std::to_string(getpid()) && program == "tarnel" &&
            cmdline.find(profile.string()) != std::string::npos)
            found += e.path().filename().string() + ' ';
    }
    return found;
}

void endProgramsUsing(const std::filesystem::path& profile) {
    std::istringstream pids(programsUsing(profile));
    for (int pid; pids >> pid;)
        kill(pid, SIGKILL);
}

// Everything of the program a command could change, as one text.
class Snapshot {
  public:
    static std::string take(CMainFrame* frame, CTarnelApp& app, const std::filesystem::path& profile,
                            const LocalHttpServer& server, int dialogs) {
        std::ostringstream s;
        PageWindowManager& m = frame->manager();
        s << "active " << m.ActivePage() << "\n";
        for (int i = 0; i < m.TabCount(); ++i)
            if (const PageRecord* r = m.Page(m.PageAtTab(i)))
                s << "tab " << r->id << ' ' << r->url << ' ' << r->title << ' ' << r->locked << r->stateIcon
                  << r->isProtected << "\n";
        for (const SettingDef& d : allSettings())
            s << d.name << '=' << (d.isText() ? app.settings().text(d.key) : std::to_string(app.settings().integer(d.key))) << ';';
        s << "\nwindow " << frame->windowState() << frame->isVisible() << frame->menuBar()->isVisible()
          << frame->statusBar()->isVisible();
        for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            s << w->isVisible();
        if (CTabBar* tabs = frame->findChild<CTabBar*>())
            s << "\ntab bar " << tabs->isVisible();
        for (QMdiSubWindow* w : frame->findChildren<QMdiSubWindow*>())
            s << "\npage window " << w->isVisible() << w->windowState() << ' ' << w->geometry().x() << ','
              << w->geometry().y() << ',' << w->width() << ',' << w->height();
        if (auto* box = frame->findChild<QComboBox*>("address"))
            s << "\naddress list " << box->count();
        s << "\ndesktop " << desktopOpened().toStdString();
        s << "\nstatus " << frame->statusBar()->currentMessage().toStdString();
        if (auto* said = frame->findChild<QLabel*>("statusText"))
            s << " | " << said->text().toStdString();
        s << "\nclipboard " << QApplication::clipboard()->text().toStdString();
        s << "\ndialogs " << dialogs;
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows += w->isVisible() && !qobject_cast<QMenu*>(w);
        s << "\nwindows " << windows;
        s << "\nrequests " << server.totalRequests();
        for (const auto& e : std::filesystem::recursive_directory_iterator(profile)) {
            const std::string p = e.path().string();
            if (p.find("/Engine/") != std::string::npos || !e.is_regular_file())
                continue;
            s << "\nfile " << p << ' ' << e.file_size() << ' ' << e.last_write_time().time_since_epoch().count();
        }
        s << "\nprograms " << programsUsing(profile);
        // Pages can close while a script runs: hold them weakly.
        std::vector<QPointer<QWebEnginePage>> pages;
        for (int i = 0; i < m.TabCount(); ++i)
            if (CChildFrame* c = frame->page(m.PageAtTab(i)))
                pages.emplace_back(c->control().page());
        for (const QPointer<QWebEnginePage>& page : pages)
            if (page)
                s << "\nbackground "
                  << tarnel::test::evalMainWorld(page, "document.body ? getComputedStyle(document.body)"
                                                       ".backgroundColor : ''")
                         .toString()
                         .toStdString();
        if (QWebEnginePage* page = frame->activeWebPage()) {
            s << "\ncookies " << tarnel::test::evalMainWorld(page, "document.cookie").toString().toStdString();
            s << "\nzoom " << page->zoomFactor() << " selected " << page->selectedText().toStdString();
            s << "\npage "
              << tarnel::test::evalMainWorld(
                     page, "JSON.stringify([scrollX, scrollY, document.designMode, document.body ? "
                           "document.body.outerHTML.length + ':' + document.body.style.cssText : '',"
                           "document.activeElement ? document.activeElement.tagName : '',"
                           "document.getElementById('name') ? document.getElementById('name').value + ':' +"
                           "document.getElementById('name').selectionStart + '-' +"
                           "document.getElementById('name').selectionEnd : '',"
                           "document.body ? getComputedStyle(document.body).backgroundColor : ''])")
                     .toString()
                     .toStdString();
        }
        return s.str();
    }
};

class CommandSweep : public tarnel::test::EngineAppTest {
  protected:
    // Saved pages and pictures stay inside the test's profile, where the snapshot sees them.
    std::string extraSettings() const override {
        return "ConfirmCloseAll=0\nConfirmCloseAllKeepCur=0\nDefaultDir=" + (dir_.path() / "saved").string() +
               "/\nDefaultDirSort=" + (dir_.path() / "sorted").string() + "/\nImagePath=" +
               (dir_.path() / "pics").string() + "/\n";
    }

    void SetUp() override {
        EngineAppTest::SetUp();
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &catcher(), "open");
        // The mail program a page is attached to leaves a file in the profile instead.
        const std::filesystem::path bin = dir_.path() / "bin";
        tarnel::test::TempDir::writeFile(bin / "xdg-email", "#!/bin/sh\necho \"$@\" >> '" +
                                                               (dir_.path() / "mailed.txt").string() + "'\n");
        std::filesystem::permissions(bin / "xdg-email", std::filesystem::perms::owner_all);
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        EngineAppTest::TearDown();
    }
    std::string path_;

    // Answers every dialog the command shows (cancelling it) and counts them.
    void startAnswering() {
        answerer_.setInterval(30);
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++dialogs_;
                // Setting the stage again says yes (closing a locked page); a command's dialog is cancelled.
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && resetting_ && box->button(QMessageBox::Yes))
                    box->button(QMessageBox::Yes)->click();
                else if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        answerer_.start();
    }

    // The served page in front between two others, scrolled into its middle, a paragraph selected, an
    // address on the clipboard.
    void baseline(LocalHttpServer& server, bool fresh = false) {
        PageWindowManager& m = frame_->manager();
        resetting_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{resetting_};
        auto urlAt = [&](int i) { return m.TabCount() > i ? m.Page(m.PageAtTab(i))->url : std::string(); };
        const std::string sweep = server.url("/sweep.html").toStdString();
        if (fresh || m.TabCount() != 3 || urlAt(1) != sweep || urlAt(0) != server.url("/two.html").toStdString() ||
            urlAt(2) != server.url("/three.html").toStdString()) {
            for (int i = 0; i < 40 && m.TabCount() > 0; ++i) {
                m.ClosePage(m.PageAtTab(0));
                QTest::qWait(20);
            }
            ASSERT_TRUE(waitUntil([&] { return m.TabCount() == 0; }, 5000));
            // The page in front is loaded as a person would; one page goes left of it, one right.
            ASSERT_TRUE(load(server.url("/sweep.html")));
            SettingsStore& settings = app_->settings();
            const int sequence = settings.integer(SettingKey::NewSequence);
            settings.set(SettingKey::NewSequence, 2);
            m.OpenUrl(OpenMode::New, OpenKind::Text, server.url("/two.html").toStdString(), kNoPage, false);
            settings.set(SettingKey::NewSequence, 1);
            m.OpenUrl(OpenMode::New, OpenKind::Text, server.url("/three.html").toStdString(), kNoPage, false);
            settings.set(SettingKey::NewSequence, sequence);
            ASSERT_TRUE(waitUntil([&] { return m.TabCount() == 3; }));
            // Let the last page finish coming forward before another is chosen.
            QTest::qWait(500);
        }
        for (QMdiSubWindow* w : frame_->findChildren<QMdiSubWindow*>())
            if (w->isMinimized())
                w->showNormal();
        m.ActivatePage(m.PageAtTab(1));
        QWebEnginePage* page = nullptr;
        QElapsedTimer dbg;
        dbg.start();
        QString state;
        const bool settled = waitUntil(
            [&] {
                page = frame_->activeWebPage();
                state = page ? tarnel::test::evalMainWorld(page, "document.readyState").toString() : "nopage";
                return state == "complete" && m.ActivePage() == m.PageAtTab(1);
            },
            fresh ? 20000 : 3000);
        if (!settled && !fresh) {
            // The last command left the pages in a state of their own: start from new pages.
            done.flag = false;
            baseline(server, true);
            return;
        }
        ASSERT_TRUE(settled) << dbg.elapsed() << " " << state.toStdString() << " tabs " << m.TabCount();
        tarnel::test::evalMainWorld(page, "scrollTo(200, 600); 1");
        // Everything selected, by Ctrl+A in the page (again while the page does not take keys yet).
        QWidget* view = frame_->activeChild()->control().view()->focusProxy();
        QElapsedTimer sincePress;
        auto selectAll = [&] {
            frame_->activateWindow();
            view->setFocus();
            QTest::keyClick(frame_->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            sincePress.restart();
        };
        auto selected = [&] {
            return tarnel::test::evalMainWorld(page, "getSelection().toString().length").toInt() > 0;
        };
        sincePress.start();
        if (!selected())
            selectAll();
        ASSERT_TRUE(waitUntil(
            [&] {
                if (sincePress.elapsed() > 1000)
                    selectAll();
                return selected();
            },
            5000));
        QTest::qWait(100);
        QApplication::clipboard()->setText(server.url("/four.html"));
    }

    QTimer answerer_;
    int dialogs_ = 0;
    bool resetting_ = false;
};

struct Item {
    int id;
    QString where;
    bool ticked = false; // the menu shows it as the choice in force
};

void collect(QMenu* menu, const QString& where, std::vector<Item>& out, std::set<int>& seen) {
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu()) {
            collect(sub, where + " › " + a->text(), out, seen);
            continue;
        }
        if (!a->isVisible() || a->isSeparator() || !a->data().isValid() || !a->isEnabled())
            continue;
        const int id = a->data().toInt();
        if (seen.insert(id).second)
            out.push_back({id, where + " › " + a->text().section('\t', 0, 0), a->isChecked()});
    }
}

} // namespace

TEST_F(CommandSweep, EveryEnabledItemDoesSomething) {
    LocalHttpServer server;
    server.serve("/sweep.html", kPage);
    server.serve("/two.html", "<html><title>Two</title><body>two</body></html>");
    server.serve("/three.html", "<html><title>Three</title><body>three</body></html>");
    server.serve("/four.html", "<html><title>Four</title><body>four</body></html>");
    ASSERT_NO_FATAL_FAILURE(baseline(server));
    startAnswering();
    // One address typed, so the address list has something to clear.
    auto* box = frame_->findChild<QComboBox*>("address");
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), server.url("/sweep.html"));
    QTest::keyClick(frame_->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return box->count() > 0; }));

    // Saved form data, so filling is offered (each run below puts it back when a command took it away).
    tarnel::test::TempDir::writeFile(dir_ / "User" / "FormData.ini", "[General]\nname=filled\n");
    // The items as the menus show them, each menu refreshed as it would be when opened.
    std::vector<Item> items;
    std::set<int> seen;
    // Quitting ends the run; its own tests cover it.
    seen.insert(cmd::Exit);
    for (QAction* top : frame_->menuBar()->actions())
        if (QMenu* m = top->menu())
            collect(m, top->text(), items, seen);
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    ASSERT_TRUE(tabs);
    QTest::mouseClick(tabs, Qt::RightButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_TRUE(waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 3000));
    auto* tabMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    collect(tabMenu, "标签菜单", items, seen);
    tabMenu->close();
    QMenu tray;
    MenuBuilder::populateMenu(&tray, trayMenuLayout(), [this](int id) { frame_->runCommand(id); });
    frame_->refreshMenu(&tray);
    collect(&tray, "托盘菜单", items, seen);
    ASSERT_GT(items.size(), 50u);

    // Each item runs on the page with its text selected; an item that changes nothing there runs again with
    // the caret in the page's text field (the editing commands' place).
    std::vector<std::string> idle;
    for (const Item& item : items) {
        bool acted = false;
        bool ran = false;
        for (int context = 0; context < 2 && !acted; ++context) {
            ASSERT_NO_FATAL_FAILURE(baseline(server));
            // Saved form data the cleaning can take away and a fill puts into the page's field.
            if (!std::filesystem::exists(dir_ / "User" / "FormData.ini"))
                tarnel::test::TempDir::writeFile(dir_ / "User" / "FormData.ini", "[General]\nname=filled\n");
            if (context == 1) {
                QWebEnginePage* page = frame_->activeWebPage();
                tarnel::test::evalMainWorld(page, "var n = document.getElementById('name'); n.focus();"
                                                  "n.setSelectionRange(1, 1); 1");
            }
            QTest::qWait(50);
            // An item the menu would show disabled now is not offered.
            if (!frame_->commands().state(item.id).enabled)
                continue;
            ran = true;
            const std::string before = Snapshot::take(frame_, *app_, dir_.path(), server, dialogs_);
            frame_->manager().SetCommandTarget(item.where.startsWith("标签菜单") ? 1 : 0);
            frame_->manager().SetTargetTabIndex(1);
            const bool wasChecked = frame_->commands().state(item.id).checked;
            frame_->runCommand(item.id);
            acted = waitUntil(
                [&] {
                    const std::string after = Snapshot::take(frame_, *app_, dir_.path(), server, dialogs_) +
                                              (frame_->commands().state(item.id).checked ? " ticked" : "");
                    return after != before + (wasChecked ? " ticked" : "");
                },
                item.id == cmd::NewInstance ? 8000 : 1500);
            // A choice already in force (a speed, the page in front) has nothing left to do.
            acted = acted || item.ticked || (wasChecked && frame_->commands().state(item.id).checked);
            endProgramsUsing(dir_.path());
            // Windows the command opened go before the next one runs.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != frame_ && w->isVisible() && !qobject_cast<QMenu*>(w))
                    w->close();
            if (!frame_->isVisible())
                frame_->show();
        }
        if (ran && !acted)
            idle.push_back(std::to_string(item.id) + " " + item.where.toStdString());
    }
    std::string list;
    for (const std::string& i : idle)
        list += "\n  " + i;
    EXPECT_TRUE(idle.empty()) << idle.size() << " of " << items.size() << " enabled items did nothing:" << list;
}

#include "CommandSweep_test.moc"

TEST_F(CommandSweep, ItemsTheEngineCannotCarryOutAreDisabledAndSayWhy) {
    for (int id : {cmd::NoImageAnimation, cmd::BlockFlash, cmd::AllowJava}) {
        QAction* action = MenuBuilder::findAction(frame_->menuBar(), id);
        ASSERT_TRUE(action) << id;
        emit qobject_cast<QMenu*>(action->parent())->aboutToShow();
        EXPECT_FALSE(action->isEnabled()) << id;
        EXPECT_FALSE(action->statusTip().isEmpty()) << id;
    }
}
