// The keyboard through the real key path: key events go to the main window and on to the focused widget
// (the page's engine widget, the address box), as a person's keys do.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/MenuBuilder.h"
#include "input/qt/DialogKey.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

class Keys : public tarnel::test::EngineAppTest {
  protected:
    QWidget* pageWidget() { return frame_->activeChild()->control().view()->focusProxy(); }
    QLineEdit* addressEdit() { return frame_->findChild<QComboBox*>("address")->lineEdit(); }
    // A key press as the window system delivers it: to the main window, which hands it to its focus.
    void press(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        frame_->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(frame_->windowHandle(), key, mods);
    }
    // The editable box takes the focus for its line edit.
    bool addressHasFocus() {
        QWidget* f = frame_->focusWidget();
        return f && (f == addressEdit() || f == addressEdit()->parentWidget());
    }
    PageId activePage() { return frame_->manager().ActivePage(); }
    std::string activeUrl() {
        const PageRecord* r = frame_->manager().Page(activePage());
        return r ? r->url : std::string("none");
    }
    bool loaded() {
        return tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.readyState").toString() ==
               "complete";
    }
    void openPages(LocalHttpServer& server, int count) {
        for (int i = 0; i < count; ++i) {
            const QString path = QStringLiteral("/p%1.html").arg(i);
            server.serve(path, QStringLiteral("<html><title>P%1</title><body>page %1 <input id=t></body></html>")
                                   .arg(i)
                                   .toUtf8());
            frame_->manager().OpenUrl(OpenMode::New, OpenKind::Text, server.url(path).toStdString(), kNoPage,
                                      true);
            ASSERT_TRUE(waitUntil([&] { return server.requestCount(path) == 1; }));
        }
        ASSERT_TRUE(waitUntil([&] { return frame_->manager().TabCount() >= count; }));
    }
};

} // namespace

TEST_F(Keys, TableKeysRunTheirCommandsFromThePageAndTheAddressBox) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(openPages(server, 2));
    PageWindowManager& m = frame_->manager();
    const int tabs = m.TabCount();

    // F5 in the page refreshes it.
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    press(pageWidget(), Qt::Key_F5);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/p1.html") == 2; }));

    // Ctrl+W closes the active page; Alt+Z in the address box opens it again and types nothing.
    press(pageWidget(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return m.TabCount() == tabs - 1; }));
    QLineEdit* edit = addressEdit();
    edit->setText(QStringLiteral("abc"));
    press(edit, Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return m.TabCount() == tabs; }));
    EXPECT_FALSE(addressEdit()->text().contains(QStringLiteral("abcz")));

    // Ctrl+1 … Ctrl+0 pick a tab by position; a tab that does not exist changes nothing.
    press(pageWidget(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(activePage(), m.PageAtTab(0));
    press(addressEdit(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(activePage(), m.PageAtTab(1));
    press(pageWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(activePage(), m.PageAtTab(1));

    // Alt+D puts the focus into the address box with its text selected.
    press(pageWidget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(addressHasFocus());
    EXPECT_EQ(addressEdit()->selectedText(), addressEdit()->text());
}

TEST_F(Keys, CtrlArrowsSwitchPagesUnlessAPageFieldHasTheFocus) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(openPages(server, 3));
    PageWindowManager& m = frame_->manager();
    m.ActivatePage(m.PageAtTab(1));
    ASSERT_TRUE(waitUntil([&] { return loaded(); }))
        << activeUrl() << " " << tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.readyState").toString().toStdString();

    // The engine hands keys it does not use back to the page window; a page that has only just come
    // forward may not take keys yet, so press again until it answers.
    QElapsedTimer sincePress;
    auto pressUntil = [&](Qt::Key key, PageId wanted) {
        press(pageWidget(), key, Qt::ControlModifier);
        sincePress.start();
        return waitUntil([&] {
            if (activePage() != wanted && sincePress.elapsed() > 1000) {
                press(pageWidget(), key, Qt::ControlModifier);
                sincePress.restart();
            }
            return activePage() == wanted;
        });
    };
    EXPECT_TRUE(pressUntil(Qt::Key_Right, m.PageAtTab(2)));
    EXPECT_TRUE(pressUntil(Qt::Key_Left, m.PageAtTab(1)));

    // In a text field of the page the keys move through the text.
    QWebEnginePage* page = frame_->activeWebPage();
    tarnel::test::clickElement(frame_, QStringLiteral("t"));
    ASSERT_TRUE(waitUntil([&] {
        return tarnel::test::evalMainWorld(page, "document.activeElement.id").toString() == "t";
    }));
    const PageId before = activePage();
    press(pageWidget(), Qt::Key_Right, Qt::ControlModifier);
    press(pageWidget(), Qt::Key_A);
    EXPECT_TRUE(waitUntil(
        [&] { return tarnel::test::evalMainWorld(page, "document.getElementById('t').value").toString() == "a"; }));
    EXPECT_EQ(activePage(), before);
}

TEST_F(Keys, FunctionKeyTextsOpenTheirPagesInOrderAfterTheLastTab) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(openPages(server, 2));
    server.serve("/a.html", "<html><title>A</title></html>");
    server.serve("/b.html", "<html><title>B</title></html>");
    SettingsStore& s = app_->settings();
    s.set(SettingKey::ShortcutF6, (server.url("/a.html") + " | " + server.url("/b.html") + " |").toStdString());
    s.set(SettingKey::UseSC, 1);
    s.set(SettingKey::NewSequence, 1);
    PageWindowManager& m = frame_->manager();
    m.ActivatePage(m.PageAtTab(0));
    const int tabs = m.TabCount();

    press(pageWidget(), Qt::Key_F6);
    ASSERT_TRUE(waitUntil([&] { return m.TabCount() == tabs + 2; }));
    ASSERT_TRUE(waitUntil([&] {
        return server.requestCount("/a.html") == 1 && server.requestCount("/b.html") == 1;
    }));
    EXPECT_EQ(m.Page(m.PageAtTab(tabs))->url, server.url("/a.html").toStdString());
    EXPECT_EQ(m.Page(m.PageAtTab(tabs + 1))->url, server.url("/b.html").toStdString());
    EXPECT_EQ(s.integer(SettingKey::NewSequence), 1);

    // Switched off, F6 is the key's own action again (find, which opens nothing).
    frame_->runCommand(cmd::UseShortcutKeys);
    EXPECT_EQ(s.integer(SettingKey::UseSC), 0);
}

TEST_F(Keys, MenusShowTheKeysOfTheChosenKeySet) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(openPages(server, 1));
    QAction* close = MenuBuilder::findAction(frame_->menuBar(), cmd::Close);
    QAction* blank = MenuBuilder::findAction(frame_->menuBar(), cmd::NewBlankPage);
    ASSERT_TRUE(close && blank);
    auto shownKey = [&](QAction* a) {
        emit qobject_cast<QMenu*>(a->parent())->aboutToShow();
        return a->text().section('\t', 1);
    };
    EXPECT_EQ(shownKey(close), "F4");
    EXPECT_EQ(shownKey(blank), "F1");

    // The common browsers' keys: Ctrl+T is a new blank page, and the menu says so.
    app_->settings().set(SettingKey::KeyPreset, 1);
    EXPECT_EQ(shownKey(blank), "Ctrl+T");
    QWebEnginePage* before = frame_->activeWebPage();
    press(pageWidget(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return frame_->activeWebPage() != before; }));
    // Ctrl+L puts the focus into the address box.
    press(pageWidget(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(addressHasFocus());
}

TEST_F(Keys, FunctionKeyDialogEditsTheTextsAndWritesThem) {
    DialogKey dialog(*app_, frame_);
    auto* list = dialog.findChild<QTreeWidget*>();
    auto* address = dialog.findChild<QLineEdit*>();
    QPushButton* append = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->property("ctrlId").toInt() == 1044)
            append = b;
    ASSERT_TRUE(list && address && append);
    ASSERT_EQ(list->topLevelItemCount(), 11);

    // F3's row: two addresses appended, the second one twice.
    list->setCurrentItem(list->topLevelItem(1));
    address->setText(QStringLiteral("a.test"));
    QTest::mouseClick(append, Qt::LeftButton);
    address->setText(QStringLiteral("b.test"));
    QTest::mouseClick(append, Qt::LeftButton);
    QTest::mouseClick(append, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("a.test | b.test"));
    dialog.accept();

    std::ifstream in(dir_ / "User" / "Tarnel.ini");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("F3=a.test | b.test"), std::string::npos) << text.str();
    EXPECT_EQ(app_->settings().text(SettingKey::ShortcutF3), "a.test | b.test");
}

TEST_F(Keys, HidingWithoutAWayBackDoesNothing) {
    // No hot key can be held here and there is no tray: the window must stay reachable.
    ASSERT_TRUE(frame_->isVisible());
    frame_->runCommand(cmd::ShowHide);
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_FALSE(frame_->isMinimized());
}

namespace {

// Answers every modal window while it lives: password prompts with the current answer, messages with OK.
class Answerer {
  public:
    QString password;
    int prompts = 0;
    int messages = 0;
    Answerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (qobject_cast<QMessageBox*>(w)) {
                ++messages;
            } else if (auto* field = w->findChild<QLineEdit*>()) {
                field->setText(password);
                ++prompts;
            }
            static_cast<QDialog*>(w)->accept();
        });
        timer_.start();
    }

  private:
    QTimer timer_;
};

} // namespace

TEST_F(Keys, RestoringTheMinimisedWindowAsksForTheProtectedPagesPassword) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(openPages(server, 1));
    PageWindowManager& m = frame_->manager();
    Answerer answer;
    answer.password = "pw";
    m.ToggleProtect(m.ActivePage());
    ASSERT_TRUE(m.Page(m.ActivePage())->isProtected);

    // A wrong password sends the window back down, after saying so.
    frame_->showMinimized();
    ASSERT_TRUE(frame_->isMinimized());
    answer.password = "wrong";
    const int prompts = answer.prompts;
    frame_->showNormal();
    EXPECT_TRUE(waitUntil([&] { return answer.messages > 0 && frame_->isMinimized(); }, 5000));
    EXPECT_GT(answer.prompts, prompts);

    // The right one leaves it up.
    QTest::qWait(200);
    answer.password = "pw";
    const int before = answer.prompts;
    frame_->showNormal();
    EXPECT_TRUE(waitUntil([&] { return answer.prompts > before; }, 5000));
    QTest::qWait(200);
    EXPECT_FALSE(frame_->isMinimized());
}

TEST_F(Keys, FileNewItemsReachedThroughTheMenusByKeyOpenTheirPages) {
    LocalHttpServer server;
    server.serve("/dir/sub/start.html", "<html><body><p>pick <a href='/one.html'>one</a> and "
                                        "<a href='/two.html'>two</a></p></body></html>");
    for (const char* p : {"/one.html", "/two.html", "/dir/sub/", "/dir/", "/"})
        server.serve(p, "<html><body>page</body></html>");
    ASSERT_TRUE(load(server.url("/dir/sub/start.html")));
    QWebEnginePage* page = frame_->activeWebPage();
    PageWindowManager& m = frame_->manager();
    const PageId start = m.ActivePage();

    // Everything selected by Ctrl+A in the page (pressed again until the fresh page takes keys).
    QElapsedTimer sincePress;
    press(pageWidget(), Qt::Key_A, Qt::ControlModifier);
    sincePress.start();
    ASSERT_TRUE(waitUntil([&] {
        if (!page->hasSelection() && sincePress.elapsed() > 1000) {
            press(pageWidget(), Qt::Key_A, Qt::ControlModifier);
            sincePress.restart();
        }
        return page->hasSelection();
    }));

    // 文件(&F) › 新建(&N) › 所选链接(&L), all by key.
    auto menuKeys = [&](std::initializer_list<Qt::Key> keys) {
        m.ActivatePage(start);
        press(pageWidget(), Qt::Key_F, Qt::AltModifier);
        for (Qt::Key k : keys) {
            ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 3000));
            QTest::keyClick(QApplication::activePopupWidget(), k);
        }
    };
    ASSERT_NO_FATAL_FAILURE(menuKeys({Qt::Key_N, Qt::Key_L}));
    EXPECT_TRUE(waitUntil(
        [&] { return server.requestCount("/one.html") == 1 && server.requestCount("/two.html") == 1; }));
    // › 当前父页面(&U) and › 当前根页面(&R).
    ASSERT_NO_FATAL_FAILURE(menuKeys({Qt::Key_N, Qt::Key_U}));
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/dir/sub/") == 1; }));
    ASSERT_NO_FATAL_FAILURE(menuKeys({Qt::Key_N, Qt::Key_R}));
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/") == 1; }));
}

TEST_F(Keys, CtrlOOpensALocalFileInANewPageWindow) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(openPages(server, 1));
    const auto file = dir_ / "opened.html";
    std::ofstream(file) << "<html><title>Opened</title>here</html>";
    PageWindowManager& m = frame_->manager();
    const PageId before = m.ActivePage();

    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>()->setText(QString::fromStdString(file.string()));
        dialog->accept();
    });
    press(pageWidget(), Qt::Key_O, Qt::ControlModifier);
    // "OpenInNew" is on by default: a new page window shows the file.
    EXPECT_TRUE(waitUntil([&] {
        const PageRecord* r = m.Page(m.ActivePage());
        return m.ActivePage() != before && r && r->title == "Opened";
    }));
    EXPECT_EQ(app_->settings().integer(SettingKey::OpenInNew), 1);
}
