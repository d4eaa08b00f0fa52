// Erasing the traces of browsing: each kind from the menu, a chosen set at once, and at exit.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/MainFrame.h"
#include "lists/qt/HistoryFeature.h"
#include "lists/qt/HistoryPanel.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

class Privacy : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        server_.serve("/p.html", "<html><head><title>P</title><script src='/c.js'></script></head>p</html>");
        server_.serve("/q.html", "<html><head><title>Q</title><script src='/c.js'></script></head>q</html>");
        server_.serve("/c.js", "document.title = 'cached';", "text/javascript",
                      "Cache-Control: max-age=3600\r\n");
        EngineAppTest::SetUp();
    }
    QString cookies(QWebEnginePage* page) { return evalMainWorld(page, "document.cookie").toString(); }
    // 工具 › 清除历史信息 by keys; returns the submenu.
    QMenu* openCleanMenu() {
        frame_->activateWindow();
        QTest::keyClick(frame_->windowHandle(), Qt::Key_T, Qt::AltModifier);
        if (!waitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
            return nullptr;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
        QMenu* menu = nullptr;
        waitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->title().contains(QStringLiteral("清除历史信息"));
        });
        return menu;
    }
    void choose(QMenu* menu, int id) {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == id)
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    LocalHttpServer server_;
};

class PrivacyAtExit : public Privacy {
  protected:
    std::string extraSettings() const override {
        return "[CloseMode]\nCloseCleanCookies=1\nCloseCleanFormData=1\n";
    }
};

} // namespace

TEST_F(Privacy, CookiesGoFromTheMenu) {
    QWebEnginePage* page = load(server_.url("/p.html"));
    ASSERT_TRUE(page);
    evalMainWorld(page, "document.cookie = 'kept=1; max-age=99999'");
    ASSERT_EQ(cookies(page), "kept=1");
    page = load(server_.url("/p.html"));
    ASSERT_EQ(server_.lastCookie("/p.html"), "kept=1"); // the site gets it with every request
    QMenu* menu = openCleanMenu();
    ASSERT_TRUE(menu);
    choose(menu, cmd::CleanCookies);
    // The status bar says what was done (the page's own texts may replace it later).
    QStringList said;
    for (QLabel* l : frame_->statusBar()->findChildren<QLabel*>())
        said << l->text();
    EXPECT_TRUE(said.contains(QStringLiteral("Cookies 已清除"))) << said.join('|').toStdString();
    // The engine deletes them on its own thread: a fresh load of the page sends and shows none.
    EXPECT_TRUE(waitUntil(
        [&] {
            page = load(server_.url("/p.html"));
            return page && cookies(page).isEmpty() && server_.lastCookie("/p.html").isEmpty();
        },
        10000));
}

TEST_F(Privacy, CleanAllErasesTheTickedKindsAndRemembersThem) {
    QWebEnginePage* page = load(server_.url("/p.html"));
    ASSERT_TRUE(page);
    // The same page loads the address again and waits for it.
    // The same page goes to another page with the same script, and waits for it.
    const auto go = [&](const char* path) {
        bool done = false;
        auto c = QObject::connect(page, &QWebEnginePage::loadFinished, [&] { done = true; });
        page->setUrl(QUrl(server_.url(path)));
        const bool ok = waitUntil([&] { return done; }, 10000);
        QObject::disconnect(c);
        return ok;
    };
    ASSERT_TRUE(go("/q.html"));
    ASSERT_EQ(server_.requestCount("/c.js"), 1); // the script came from the cache

    QMenu* menu = openCleanMenu();
    ASSERT_TRUE(menu);
    bool answered = false;
    QTimer::singleShot(300, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        QTest::mouseClick(dialog->findChild<QPushButton*>("selectNone"), Qt::LeftButton);
        auto* cache = dialog->findChild<QCheckBox*>("clean0");
        QTest::mouseClick(cache, Qt::LeftButton, {}, QPoint(8, cache->height() / 2));
        answered = true;
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    choose(menu, cmd::CleanAll);
    ASSERT_TRUE(waitUntil([&] { return answered && !QApplication::activeModalWidget(); }, 10000));
    EXPECT_EQ(app_->settings().integer(SettingKey::CleanAllMode), 4);
    EXPECT_EQ(app_->settingsFile().readInt("Settings", "CleanAllMode", -1), 4); // written at once
    // The engine empties its cache on its own thread, and loads wait or still hit the cache meanwhile:
    // the script is fetched again once the cache is gone, and never while it is kept.
    EXPECT_TRUE(waitUntil([&] { return go("/q.html") && server_.requestCount("/c.js") == 2; }, 40000));
}

TEST_F(PrivacyAtExit, TheKindsTickedForExitAreErasedAsTheProgramEnds) {
    QWebEnginePage* page = load(server_.url("/p.html"));
    ASSERT_TRUE(page);
    evalMainWorld(page, "document.cookie = 'kept=1; max-age=99999'");
    const auto formData = dir_ / "User" / "FormData.ini";
    TempDir::writeFile(formData, "[General]\nx=1\n");
    frame_->commitSession();
    EXPECT_FALSE(std::filesystem::exists(formData));
    EXPECT_TRUE(waitUntil(
        [&] {
            page = load(server_.url("/p.html"));
            return page && cookies(page).isEmpty();
        },
        10000));
}

TEST_F(Privacy, HistoryGoesFromTheListAndThePanel) {
    const std::string url = server_.url("/p.html").toStdString();
    ASSERT_TRUE(load(server_.url("/p.html")));
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarHistory));
    HistoryPanel* panel = frame_->feature<HistoryFeature>().panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] {
        panel->refill();
        return panel->itemFor(url) != nullptr;
    }));
    QMenu* menu = openCleanMenu();
    ASSERT_TRUE(menu);
    choose(menu, cmd::CleanHistory);
    EXPECT_FALSE(panel->itemFor(url));
    panel->refill(); // read again from the file
    EXPECT_FALSE(panel->itemFor(url));
}
