// New pages and the start: every page window has its tab, start-up modes open what they name, new pages
// opened behind stay behind, and the popup list says what it blocked. Driven with real clicks and keys.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/TabIcon.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "platform/IniRegistry.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// A real press and release on a widget, as the window system delivers them.
void click(QWidget* w, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers keys = {}) {
    if (at.isNull())
        at = w->rect().center();
    const QPointF global = w->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, keys);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, keys);
    QCoreApplication::sendEvent(w, &release);
}

class NewPages : public tarnel::test::EngineAppTest {
  protected:
    std::string extraSettings() const override { return settings_; }
    void SetUp() override {
        server_.serve("/", "<html><head><title>opener</title></head><body style='font-size:40px'>"
                           "<a id=blank href='/blank.html' target=_blank>blank</a><br>"
                           "<a id=plain href='/plain.html'>plain</a></body></html>");
        for (const char* p :
             {"/blank.html", "/plain.html", "/a.html", "/b.html", "/c.html", "/home.html", "/listed.html"})
            server_.serve(p, QByteArray("<html><head><title>") + p + "</title></head><body>x</body></html>");
        EngineAppTest::SetUp();
        ASSERT_TRUE(frame_);
        // The start has settled (the start-up mode has run) once the second phase is done and the loop has
        // turned once more.
        bool settled = false;
        QObject::connect(frame_, &CMainFrame::lateInitDone, frame_, [&settled, this] {
            QMetaObject::invokeMethod(
                frame_, [&settled] { settled = true; }, Qt::QueuedConnection);
        });
        ASSERT_TRUE(waitUntil([&] { return settled; }));
    }
    void startWith(const std::string& settings) { settings_ = settings; }
    PageWindowManager& m() { return frame_->manager(); }
    CTabBar* tabBar() { return frame_->tabStrip(); }
    QWidget* toolButton(int command) {
        auto* bar = frame_->findChild<QToolBar*>("MainToolBar");
        for (QAction* a : bar->actions())
            if (a->data().toInt() == command)
                return bar->widgetForAction(a);
        return nullptr;
    }
    QWidget* pageInput() { return frame_->activeChild()->control().view()->focusProxy(); }
    QPoint elementCentre(const QString& id) {
        const QString js = "(function(){var r=document.getElementById('" + id +
                           "').getBoundingClientRect();return [r.x+r.width/2, r.y+r.height/2];})()";
        const QVariantList xy = tarnel::test::evalMainWorld(frame_->activeWebPage(), js).toList();
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
    }
    // A real click with the given button (and keys) on an element of the active page.
    void clickInPage(const QString& id, Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) {
        QWidget* target = pageInput();
        ASSERT_TRUE(target);
        click(target, elementCentre(id), button, keys);
    }

    LocalHttpServer server_;
    std::string settings_;
};

} // namespace

TEST_F(NewPages, AFreshProfileStartsOnOneBlankPageWithItsTabAndTheNewButtonAddsTabbedPages) {
    // A first start: one page, with its tab, selected and active.
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == 1; }));
    EXPECT_EQ(tabBar()->count(), 1);
    EXPECT_EQ(tabBar()->currentIndex(), 0);
    EXPECT_EQ(m().ActivePage(), m().PageAtTab(0));

    // The New button, clicked twice: each blank page has its tab at once and is the highlighted one.
    QWidget* newButton = toolButton(cmd::NewBlankPage);
    ASSERT_TRUE(newButton);
    for (int n = 2; n <= 3; ++n) {
        click(newButton);
        ASSERT_TRUE(waitUntil([&] { return m().TabCount() == n; }));
        EXPECT_EQ(tabBar()->count(), n);
        EXPECT_EQ(tabBar()->currentIndex(), n - 1);
        EXPECT_EQ(m().ActivePage(), m().PageAtTab(n - 1));
        EXPECT_EQ(frame_->activeChild()->pageId(), m().PageAtTab(n - 1));
    }
    // Clicking the first tab brings its page forward; a typed address then reuses an idle blank page.
    click(tabBar(), tabBar()->tabRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() == m().PageAtTab(0); }));
    EXPECT_EQ(tabBar()->currentIndex(), 0);
    click(toolButton(cmd::NewBlankPage));
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == 4; }));
    m().OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, server_.url("/a.html").toStdString(), kNoPage,
                false);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/a.html") == 1; }));
    EXPECT_EQ(m().TabCount(), 4);

    // Every folder of the profile exists from the start.
    EXPECT_TRUE(std::filesystem::is_directory(app_->layout().groupsDir));
    EXPECT_TRUE(std::filesystem::is_directory(app_->layout().skinDir));
    for (const std::string& folder : frame_->saveFolders())
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

namespace {
class ListedAddress : public NewPages {
  protected:
    void SetUp() override {
        TempDir::writeFile(dir_ / "User" / "Filter.ini", "[PopFilter]\npop1=*/listed.html\n");
        NewPages::SetUp();
    }
};
class ClipboardBlank : public NewPages {
  protected:
    std::string extraSettings() const override { return "BlankMonitorClip=1\n"; }
};
class NewPagesBehind : public NewPages {
  protected:
    std::string extraSettings() const override { return "ActiveNew=0\n"; }
};
class LastVisitRestore : public NewPages {
  protected:
    std::string extraSettings() const override { return "StartupMode=3\n"; }
    void SetUp() override {
        const std::string a = server_.url("/a.html").toStdString(), b = server_.url("/b.html").toStdString(),
                          c = server_.url("/c.html").toStdString();
        TempDir::writeFile(dir_ / "User" / "LastVisit.ini",
                           "[LastVisit]\nurl0=" + a + "\nurl1=" + b + "\nurl2=" + c + "\nactive=1\n");
        NewPages::SetUp();
    }
};
} // namespace

TEST_F(NewPagesBehind, ANewWindowFillingAnIdleBlankPageStaysBehind) {
    // The start's blank page stays idle behind the opener.
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == 1; }));
    const PageId idle = m().PageAtTab(0);
    bool loaded = false;
    auto c = QObject::connect(frame_, &CMainFrame::pageLoaded, [&] { loaded = true; });
    const PageId opener =
        m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/").toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return loaded && m().ActivePage() == opener; }));
    QObject::disconnect(c);
    ASSERT_EQ(m().Page(idle)->url, "about:blank");
    // The new page's surface takes input once it has drawn its first frame.
    ASSERT_TRUE(waitUntil(
        [&] { return pageInput() && pageInput()->isVisible() && !elementCentre("blank").isNull(); }));
    waitUntil([] { return false; }, 300);

    clickInPage("blank", Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server_.requestCount("/blank.html") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return m().Page(idle) && m().Page(idle)->title == "/blank.html"; }));
    waitUntil([] { return false; }, 500); // whatever focus the engine hands the new window
    EXPECT_EQ(m().TabCount(), 2) << "the idle blank page was filled";
    EXPECT_EQ(m().ActivePage(), opener);
    EXPECT_EQ(frame_->activeChild()->pageId(), opener);
}

TEST_F(NewPages, AMiddleClickOpensALinkInAnotherPageWithThePopupFilterOn) {
    ASSERT_TRUE(load(server_.url("/")));
    ASSERT_TRUE(app_->settings().flag(SettingKey::KillPop));
    ASSERT_TRUE(waitUntil([&] { return pageInput() && !elementCentre("plain").isNull(); }));
    waitUntil([] { return false; }, 300);
    const PageId opener = m().ActivePage();
    auto pageWith = [&](const char* path) {
        for (int i = 0; i < m().TabCount(); ++i)
            if (m().Page(m().PageAtTab(i))->url == server_.url(path).toStdString())
                return m().PageAtTab(i);
        return kNoPage;
    };
    clickInPage("plain", Qt::MiddleButton);
    ASSERT_TRUE(waitUntil([&] { return server_.requestCount("/plain.html") == 1; }));
    EXPECT_TRUE(
        waitUntil([&] { return pageWith("/plain.html") != kNoPage && pageWith("/plain.html") != opener; }));
}

TEST_F(ListedAddress, ATypedListedAddressIsBlockedWithAWordInTheStatusBar) {
    ASSERT_TRUE(load(server_.url("/a.html")));
    const int before = m().TabCount();
    click(toolButton(cmd::NewBlankPage));
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == before + 1; }));

    // The page in front fills the area, as it does for a person.
    frame_->findChild<QMdiArea*>()->activeSubWindow()->showMaximized();
    QTest::qWait(300);
    // Typed into the address box and Enter, as a person does.
    QLineEdit* edit = frame_->addressBar()->lineEdit();
    edit->setFocus();
    edit->clear();
    for (QChar ch : server_.url("/listed.html")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);

    ASSERT_TRUE(waitUntil([&] {
        return frame_->statusBar()->findChild<QLabel*>() && frame_->findChildren<QLabel*>().size() > 0 &&
               [&] {
                   for (QLabel* l : frame_->statusBar()->findChildren<QLabel*>())
                       if (l->text().contains(QStringLiteral("弹出窗口过滤列表已阻止")))
                           return true;
                   return false;
               }();
    }));
    EXPECT_EQ(server_.requestCount("/listed.html"), 0);
    // The page area keeps its state: the page now in front fills it as the blocked one did.
    QTest::qWait(300);
    QMdiSubWindow* front = frame_->findChild<QMdiArea*>()->activeSubWindow();
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->isMaximized()) << front->windowTitle().toStdString();
}

TEST_F(ClipboardBlank, ABlankPageOffersTheClipboardsAddressSelectedSoAPasteReplacesIt) {
    ASSERT_TRUE(load(server_.url("/a.html")));
    const QString copied = server_.url("/b.html");
    QGuiApplication::clipboard()->setText(copied);
    click(toolButton(cmd::NewBlankPage));
    QLineEdit* edit = frame_->addressBar()->lineEdit();
    ASSERT_TRUE(waitUntil([&] { return edit->text() == copied; }))
        << edit->text().toStdString() << " " << m().TabCount();
    EXPECT_EQ(edit->selectedText(), copied);
    // Ctrl+V in the box replaces the offer instead of doubling it.
    edit->setFocus();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
    QCoreApplication::sendEvent(edit, &paste);
    EXPECT_EQ(edit->text(), copied);
}

TEST_F(LastVisitRestore, ThePageInFrontComesBackInFrontAndAPageAfterItLoadsWhenFirstActivated) {
    ASSERT_TRUE(waitUntil([&] { return server_.requestCount("/b.html") == 1; }));
    ASSERT_EQ(m().TabCount(), 3);
    EXPECT_EQ(m().ActivePage(), m().PageAtTab(1));
    EXPECT_EQ(tabBar()->currentIndex(), 1);
    QTest::qWait(300);
    // Neither the page before it nor the one after it has loaded.
    EXPECT_EQ(server_.requestCount("/a.html"), 0);
    EXPECT_EQ(server_.requestCount("/c.html"), 0);
    // A click on the third tab loads its page.
    click(tabBar(), tabBar()->tabRect(2).center());
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/c.html") == 1; }));
    // And so does a click on the first.
    click(tabBar(), tabBar()->tabRect(0).center());
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/a.html") == 1; }));
}

TEST_F(NewPages, ThePageMenusOpenLinkItemsLoadTheLinkInAnotherPage) {
    ASSERT_TRUE(load(server_.url("/")));
    ASSERT_TRUE(waitUntil([&] { return pageInput() && !elementCentre("plain").isNull(); }));
    waitUntil([] { return false; }, 300);
    const PageId opener = m().ActivePage();
    const std::string link = server_.url("/plain.html").toStdString();
    int opened = 0;
    for (QWebEnginePage::WebAction item :
         {QWebEnginePage::OpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewTab}) {
        SCOPED_TRACE(item);
        // No idle blank page to fill: the engine's window must be a page made for it.
        m().ActivatePage(opener);
        for (int i = m().TabCount() - 1; i >= 0; --i)
            if (m().PageAtTab(i) != opener)
                m().ClosePage(m().PageAtTab(i));
        ASSERT_TRUE(waitUntil([&] { return m().TabCount() == 1; }));
        clickInPage("plain", Qt::RightButton);
        ASSERT_TRUE(
            waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* action = frame_->activeWebPage()->action(item);
        ASSERT_TRUE(menu->actions().contains(action));
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        ++opened;
        EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/plain.html") == opened; }, 5000));
        EXPECT_TRUE(waitUntil([&] {
            return m().TabCount() == 2 && m().Page(m().PageAtTab(1))->url == link &&
                   m().PageAtTab(1) != opener;
        }));
    }
}
