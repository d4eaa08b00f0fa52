// The proxy server chosen from the proxy menu carries every page's requests; switched off, pages go direct.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "lists/qt/ProxyFeature.h"
#include "lists/qt/ProxyForwarder.h"
#include "platform/ProfileFile.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/TarnelView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// Fixture with two local servers. proxy_ stands in for the proxy server and holds its pages under
// absolute URLs. site_ is an ordinary site that also receives the web-proxy template requests.
// SetUp fills both and writes the proxy lists; the helpers below reach the proxy menus by keyboard
// mnemonics.
class Proxies : public tarnel::test::EngineAppTest {
  protected:
    // The base SetUp runs last, so the served paths and Proxy.ini already exist whenever the base
    // fixture reads them.
    void SetUp() override {
        // The fake proxy answers requests in the proxy form, "GET http://host/path".
        proxy_.serve("http://proxied.test/p.html",
                     "<html><head><title>through the proxy</title></head></html>");
        proxy_.serve("http://proxied.test/q.html", "<html><head><title>again</title></head></html>");
        site_.serve("/page.html", "<html><head><title>plain</title></head></html>");
        // The file holds two groups. [Proxy] is the server group "Servers", with one entry, Fake,
        // at proxy_'s port with speed 4, plus the bypass list. [Proxy1] is the group "Relays" with
        // ProxyType=1 and one entry, Relay, whose address is a template on site_ where %s takes
        // the page's address. The tests expect Fake to show in the menus as "Fake(快)".
        TempDir::writeFile(
            dir_ / "User" / "Proxy.ini",
            "[Proxy]\nproxy1=127.0.0.1:" + std::to_string(proxy_.serverPort()) +
                "\nalias1=Fake\nspeed1=4\nCategoryName=Servers\nProxyByPass=direct.test <local>\n"
                "[Proxy1]\nproxy1=" +
                site_.url("/relay?u=%s").toStdString() +
                "\nalias1=Relay\nCategoryName=Relays\nProxyType=1\n");
        EngineAppTest::SetUp();
    }
    // 工具(&T) › 代理(&P) › 代理服务器(&S), opened by keys; returns the list's menu.
    // Picks the entry named Fake from the menu and waits until the engine has taken up the change.
    void pickFake(bool expectTicked) {
        // The ASSERT_ macros here return only from this helper; callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that a failure stops the test as well.
        QMenu* menu = openServerMenu();
        ASSERT_TRUE(menu);
        QAction* fake = nullptr;
        // The entry is found by its full label, alias plus speed word, not by a command id.
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Fake(快)"))
                fake = a;
        ASSERT_TRUE(fake);
        // The tick shows whether Fake is already the active server: false on the first pick, true
        // when the same pick is about to switch it off.
        EXPECT_EQ(fake->isChecked(), expectTicked);
        bool takenUp = false;
        // The connection is made before the key press, so a proxyTakenUp emitted during the press
        // is still seen.
        auto c = QObject::connect(&frame_->feature<ProxyFeature>(), &ProxyFeature::proxyTakenUp,
                                  [&] { takenUp = true; });
        menu->setActiveAction(fake);
        QTest::keyClick(menu, Qt::Key_Return);
        // After Return the parent menus may still be up as popups; closing them keeps later key
        // clicks and popup waits from landing on them.
        closeMenus();
        EXPECT_TRUE(waitUntil([&] { return takenUp; }));
        // The slot writes a local captured by reference, so it is disconnected before the helper
        // returns; a later emission would otherwise write into a finished stack frame.
        QObject::disconnect(c);
    }
    // Alt+T opens the tools menu, P its proxy submenu and S the server list. Returns null when a
    // popup fails to appear, otherwise whatever QMenu is on top once the title wait ends, which
    // callers check.
    QMenu* openServerMenu() {
        frame_->activateWindow();
        QTest::keyClick(frame_->windowHandle(), Qt::Key_T, Qt::AltModifier);
        // Each mnemonic goes to the popup on top, and only once a popup is up; a key sent before
        // the submenu opens would go to the window instead.
        for (Qt::Key k : {Qt::Key_P, Qt::Key_S}) {
            if (!waitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
                return nullptr;
            QTest::keyClick(QApplication::activePopupWidget(), k);
        }
        QMenu* menu = nullptr;
        // Polls until the top popup is the titled submenu, since the parent menu stays on top for
        // a moment after the key.
        waitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->title().contains(QStringLiteral("代理服务器"));
        });
        return menu;
    }
    // 工具(&T) › 代理(&P) by keys, with its item 设置代理... chosen (Enter runs it); the menu, or nothing.
    QMenu* openProxyMenuAtSetup() {
        frame_->activateWindow();
        QTest::keyClick(frame_->windowHandle(), Qt::Key_T, Qt::AltModifier);
        if (!waitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
            return nullptr;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
        QMenu* menu = nullptr;
        if (!waitUntil([&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->title().contains(QStringLiteral("代理"));
            }))
            return nullptr;
        // SetupProxy is only highlighted, not triggered. Its dialog runs a modal loop, so the
        // caller first arms a timer to work the dialog and only then presses Return.
        for (QAction* a : menu->actions())
            if (a->data().toInt() == cmd::SetupProxy)
                menu->setActiveAction(a);
        return menu;
    }
    void closeMenus() {
        // Closing the top popup makes the next one the active popup, so the loop unwinds the whole
        // menu chain and stops when none is left.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // Its request counts under absolute URLs show which loads went through the proxy.
    LocalHttpServer proxy_;
    LocalHttpServer site_;
};

} // namespace

// Picking Fake once switches the proxy on and records its name; picking it again switches the
// proxy off.
TEST_F(Proxies, AServerPickedFromTheMenuCarriesThePagesAndSwitchedOffTheyGoDirect) {
    ASSERT_NO_FATAL_FAILURE(pickFake(false));
    EXPECT_TRUE(app_->settings().flag(SettingKey::EnableProxy));
    EXPECT_EQ(app_->settings().text(SettingKey::CurrentProxyName), "Fake");
    QWebEnginePage* page = load(QStringLiteral("http://proxied.test/p.html"));
    ASSERT_TRUE(page);
    // proxy_ has the page only under its absolute URL, so a count of 1 there shows the load went
    // through the proxy.
    EXPECT_EQ(proxy_.requestCount("http://proxied.test/p.html"), 1);
    // The title can come only from proxy_'s answer, so seeing it shows the response also reached
    // the page.
    EXPECT_TRUE(waitUntil([&] { return page->title() == QStringLiteral("through the proxy"); }));

    // The same entry again switches the server off: the next page does not reach the proxy.
    ASSERT_NO_FATAL_FAILURE(pickFake(true));
    EXPECT_FALSE(app_->settings().flag(SettingKey::EnableProxy));
    // The load's result is left unchecked; only whether the proxy saw the request matters.
    load(QStringLiteral("http://proxied.test/q.html"));
    EXPECT_EQ(proxy_.requestCount("http://proxied.test/q.html"), 0);
}

TEST_F(Proxies, AHostOnTheServersBypassListGoesDirect) {
    // The engine itself skips the proxy for 127.0.0.1; a name that reaches the site only without the
    // proxy shows which way the page went.
    frame_->feature<ProxyFeature>().forwarder().setResolver([](const QString& host) {
        // Only direct.test is rewritten, to the site's loopback address. proxied.test keeps its
        // name, so it can be reached only by way of the proxy.
        return host == QStringLiteral("direct.test") ? QStringLiteral("127.0.0.1") : host;
    });
    ASSERT_NO_FATAL_FAILURE(pickFake(false));
    EXPECT_EQ(app_->settings().text(SettingKey::ProxyByPass), "direct.test <local>");
    // site_ listens on its own port, which is written into the address; the bypass entry names the
    // host alone and still matches.
    QWebEnginePage* page = load(QStringLiteral("http://direct.test:%1/page.html").arg(site_.serverPort()));
    ASSERT_TRUE(page);
    EXPECT_TRUE(waitUntil([&] { return page->title() == QStringLiteral("plain"); }));
    EXPECT_EQ(site_.requestCount("/page.html"), 1);
    // Zero requests on the proxy in total shows that neither the page nor anything it loaded went
    // through it.
    EXPECT_EQ(proxy_.totalRequests(), 0);
    // Any other host still goes through the server.
    ASSERT_TRUE(load(QStringLiteral("http://proxied.test/p.html")));
    EXPECT_EQ(proxy_.requestCount("http://proxied.test/p.html"), 1);
}

// A web proxy is no server setting: picking one from the tools › proxy › Web submenu loads the
// active page again through the entry's template.
TEST_F(Proxies, AWebProxyPickedFromTheMenuCarriesTheActivePageAgain) {
    ASSERT_TRUE(load(site_.url("/page.html")));
    frame_->activateWindow();
    QTest::keyClick(frame_->windowHandle(), Qt::Key_T, Qt::AltModifier);
    for (Qt::Key k : {Qt::Key_P, Qt::Key_W}) {
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), k);
    }
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->title().contains(QStringLiteral("Web"));
    }));
    QAction* relay = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QStringLiteral("Relay")))
            relay = a;
    ASSERT_TRUE(relay);
    menu->setActiveAction(relay);
    QTest::keyClick(menu, Qt::Key_Return);
    closeMenus();
    // The page's own address goes through the template, once.
    EXPECT_TRUE(
        waitUntil([&] { return site_.requestCountWithPrefix("/relay?u=http%3A%2F%2F127.0.0.1") == 1; }));
    // The setting keeps the template as written, with %s unexpanded, not the address it produced.
    EXPECT_EQ(app_->settings().text(SettingKey::DefaultWebProxy), site_.url("/relay?u=%s").toStdString());
}

// The setup dialog does what the menu does: selecting an entry and ticking the server switch makes
// that entry the active server. On commit, the edited group name is written to Proxy.ini.
TEST_F(Proxies, TheDialogChoosesAServerThatCarriesThePagesAndKeepsTheLists) {
    // The address as Proxy.ini stores it for Fake, which CurrentProxy should take on.
    const std::string address = "127.0.0.1:" + std::to_string(proxy_.serverPort());
    QMenu* menu = openProxyMenuAtSetup();
    ASSERT_TRUE(menu);
    bool done = false;
    // In the dialog: the group "Servers", its entry Fake, the server switch, a renamed group, OK.
    QTimer::singleShot(300, [&] {
        // The timer fires inside the dialog's own modal loop, started by the Return below. If no
        // modal window is up by then, the lambda does nothing and done stays false.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* groups = dialog->findChild<QListWidget*>("categories");
        const auto found = groups->findItems(QStringLiteral("Servers"), Qt::MatchExactly);
        // Only when exactly one item is named Servers is it selected and renamed in place to
        // Office.
        if (found.size() == 1) {
            groups->setCurrentItem(found.front());
            found.front()->setText(QStringLiteral("Office"));
        }
        auto* entries = dialog->findChild<QTreeWidget*>("entries");
        // The first entry of Servers is Fake, the only one Proxy.ini gives that group.
        if (entries->topLevelItemCount() > 0)
            entries->setCurrentItem(entries->topLevelItem(0));
        auto* on = dialog->findChild<QCheckBox*>("serverOn");
        // The click lands at x = 8, half-way down, on the indicator at the box's left edge.
        QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(8, on->height() / 2));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        // done is set after OK, so the wait knows the steps ran, not merely that no dialog is up.
        done = true;
    });
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return done && !QApplication::activeModalWidget(); }, 10000));
    EXPECT_TRUE(app_->settings().flag(SettingKey::EnableProxy));
    EXPECT_EQ(app_->settings().text(SettingKey::CurrentProxy), address);
    EXPECT_EQ(app_->settings().text(SettingKey::CurrentProxyName), "Fake");
    // The bypass list comes through the dialog unchanged.
    EXPECT_EQ(app_->settings().text(SettingKey::ProxyByPass), "direct.test <local>");

    bool takenUp = false;
    QObject::connect(&frame_->feature<ProxyFeature>(), &ProxyFeature::proxyTakenUp, [&] { takenUp = true; });
    // Waits up to 3 s for the engine to take up the new server. The wait's result is not asserted;
    // the load below checks the outcome.
    waitUntil([&] { return takenUp; }, 3000);
    ASSERT_TRUE(load(QStringLiteral("http://proxied.test/p.html")));
    EXPECT_EQ(proxy_.requestCount("http://proxied.test/p.html"), 1);

    // commitSession writes the lists back to Proxy.ini, which is then read directly: the group has
    // its new name and the entry keeps its address.
    frame_->commitSession();
    const ProfileFile file(dir_ / "User" / "Proxy.ini");
    EXPECT_EQ(file.readString("Proxy", "CategoryName"), "Office");
    EXPECT_EQ(file.readString("Proxy", "proxy1"), address);
}

namespace {

// The proxy buttons on the tool bar, with their arrows.
class ProxyButtons : public Proxies {
  protected:
    // This fixture's tool bar buttons. toolButton finds the proxy button among them by
    // cmd::UseProxyServer.
    std::string extraSettings() const override { return "[Toolbar]\nButtons=32787,32828,32830\n"; }
    void SetUp() override {
        // Test bodies start only once the lists are loaded, so the arrow menus have entries.
        Proxies::SetUp();
        // The lists are read in the second start-up phase.
        ASSERT_TRUE(waitUntil([&] { return !frame_->feature<ProxyFeature>().lists().categories().empty(); }));
    }
    // Clicks the arrow of a tool button; `inMenu` runs once its menu is up (the menu runs its own loop).
    void clickArrow(QToolButton* button, const std::function<void(QMenu*)>& inMenu) {
        // The timer is armed before the click. The click opens the arrow's menu, whose own loop
        // keeps mouseClick from returning until the menu closes, and the timer fires inside that
        // loop.
        bool ran = false;
        QTimer::singleShot(300, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                inMenu(menu);
            closeMenus(); // what is still open would hold the click that opened it
            ran = true;
        });
        // x = width − 4 lands on the arrow part at the right edge, which opens the menu instead of
        // running the button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 4, button->height() / 2));
        // ran is set even when no menu came up, so this wait ends once the timer has fired.
        waitUntil([&] { return ran; }, 5000);
        // Closes any popup opened by the chosen item or left over after the menu's loop ended.
        closeMenus();
    }
    // Runs the first item whose label starts with textStart. When none does, it records a failure
    // listing every label and leaves the menu open for the caller to close.
    static void choose(QMenu* menu, const QString& textStart) {
        for (QAction* a : menu->actions())
            if (a->text().startsWith(textStart)) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        QStringList all;
        for (QAction* a : menu->actions())
            all << a->text();
        ADD_FAILURE() << "no item " << textStart.toStdString() << " in "
                      << all.join(QStringLiteral("|")).toStdString();
    }
    // Finds the tool bar action whose data is the command id and returns the button Qt made for
    // it. Returns null when the id is absent or the widget is not a QToolButton.
    QToolButton* toolButton(int id) {
        auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
        for (QAction* a : bar->actions())
            if (a->data().toInt() == id)
                return qobject_cast<QToolButton*>(bar->widgetForAction(a));
        return nullptr;
    }
};

} // namespace

// The proxy button's arrow menu begins with the setup item and then lists the servers by label.
// Choosing Fake switches the proxy on, as the tools menu does.
TEST_F(ProxyButtons, TheProxyButtonsArrowChoosesAServer) {
    QToolButton* button = toolButton(cmd::UseProxyServer);
    ASSERT_TRUE(button);
    QStringList items;
    clickArrow(button, [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            items << a->text();
        choose(menu, QStringLiteral("Fake"));
    });
    // items is filled inside the menu's loop, so an empty list means the menu never came up.
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front(), QStringLiteral("设置代理服务器..."));
    EXPECT_TRUE(items.contains(QStringLiteral("Fake(快)")));
    EXPECT_TRUE(app_->settings().flag(SettingKey::EnableProxy));
    EXPECT_EQ(app_->settings().text(SettingKey::CurrentProxyName), "Fake");
}

// When GoProxyMenu is set, the go button's arrow offers the web proxies. The address typed but not
// yet loaded goes through the template once, and not directly.
TEST_F(ProxyButtons, AWebProxyFromTheGoButtonCarriesTheTypedAddressOnce) {
    ASSERT_TRUE(load(site_.url("/page.html")));
    QComboBox* box = frame_->findChild<QComboBox*>(QStringLiteral("address"));
    box->lineEdit()->setFocus();
    // selectAll makes the typed address replace the loaded one.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), site_.url("/other.html"));
    auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("AddressBar"));
    auto* go = frame_->findChild<QAction*>(QStringLiteral("goButton"));
    auto* goButton = qobject_cast<QToolButton*>(bar->widgetForAction(go));
    ASSERT_TRUE(goButton);
    clickArrow(goButton, [&](QMenu* menu) { choose(menu, QStringLiteral("Relay")); });
    EXPECT_TRUE(
        waitUntil([&] { return site_.requestCountWithPrefix("/relay?u=http%3A%2F%2F127.0.0.1") == 1; }));
    // No request for /other.html itself shows the typed address was fetched only through the
    // relay.
    EXPECT_EQ(site_.requestCount("/other.html"), 0);
    // The page's own switch is off again: the next address goes direct.
    EXPECT_FALSE(frame_->activeChild()->view().fields().webProxyOn);

    // Without "GoProxyMenu" the arrow offers the search menu instead.
    app_->settings().set(SettingKey::GoProxyMenu, 0);
    // With GoProxyMenu at 0, the same arrow opens a menu that has the search-engine setup item and
    // no Relay.
    QStringList items;
    clickArrow(goButton, [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            items << a->text();
    });
    // filter keeps the labels that contain the text, so its size counts the matching items.
    EXPECT_FALSE(items.filter(QStringLiteral("Relay")).size());
    EXPECT_TRUE(items.filter(QStringLiteral("设置搜索引擎")).size());
}

namespace {
// Acts on the next message box once it is up, from a timer that the box's own loop runs (a wait started
// before the box opened would sit under it until it closed).
QTimer* onNextMessageBox(QMessageBox* skip, std::function<void(QMessageBox*)> act) {
    // The timer has no parent and polls every 50 ms. It stops and schedules its own deletion
    // before act runs, so it cannot fire again inside a loop that act opens. skip lets a call made
    // from act wait for the next box while the current one is still active. The timer is returned
    // so the caller can delete it if no box comes.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, skip, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A modal box not yet visible is left for a later tick.
        if (!box || box == skip || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start(50);
    return timer;
}
} // namespace

// Program pages get window.external.addProxy, which asks the user before adding a web proxy entry.
TEST_F(Proxies, AProgramPageAddsAWebProxyOnlyWhenTheUserSaysYes) {
    QWebEnginePage* page = load(QStringLiteral("tarnel://resource/index.html"));
    ASSERT_TRUE(page);
    const QString call = QStringLiteral("window.external.addProxy('Mine', 'http://mine.test/?u=%s', 4, 1)");
    // The number of entries in the first web-proxy list.
    const auto webEntries = [&] {
        return frame_->feature<ProxyFeature>().lists().first(ProxyKind::Web)->entries.size();
    };
    const std::size_t before = webEntries();

    // The question's default is No: Enter refuses.
    bool asked = false;
    // Armed before the call, so the watcher keeps running in whatever loop the question box
    // starts.
    onNextMessageBox(nullptr, [&](QMessageBox* box) {
        asked = box->text().contains(QStringLiteral("http://mine.test/?u=%s"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    evalMainWorld(page, call);
    EXPECT_TRUE(waitUntil([&] { return asked && !QApplication::activeModalWidget(); }, 8000));
    // Refused, the list keeps its size.
    EXPECT_EQ(webEntries(), before);

    // Yes adds it, and says so.
    QString said;
    onNextMessageBox(nullptr, [&](QMessageBox* box) {
        // Before Yes is clicked, a second watcher is armed for the confirmation box; it skips the
        // question box, which is still on top.
        onNextMessageBox(box, [&](QMessageBox* done) {
            said = done->text();
            QTest::keyClick(done, Qt::Key_Return);
        });
        // Yes closes the question. The confirmation box that follows is read and then closed by
        // Return in the nested watcher.
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    evalMainWorld(page, call);
    EXPECT_TRUE(waitUntil([&] { return !said.isEmpty() && !QApplication::activeModalWidget(); }, 8000));
    EXPECT_EQ(said, QStringLiteral("代理添加成功."));
    ASSERT_EQ(webEntries(), before + 1);
    // The new entry goes to the end of the list, under the name the page gave.
    EXPECT_EQ(frame_->feature<ProxyFeature>().lists().first(ProxyKind::Web)->entries.back().name, "Mine");

    // A page cannot offer a script or local address: nothing is asked.
    bool askedAgain = false;
    // A QPointer, because the watcher deletes itself if a box appears; the pointer then reads null
    // and the delete below does nothing.
    QPointer<QTimer> watch(onNextMessageBox(nullptr, [&](QMessageBox* box) {
        askedAgain = true;
        box->reject();
    }));
    // The template starts with javascript:, a kind the page may not add, so no question should
    // come.
    evalMainWorld(page, QStringLiteral("window.external.addProxy('Bad', 'javascript:alert(1)//%s', 4, 1)"));
    // A condition that never holds turns waitUntil into a plain 800 ms wait with events processed,
    // giving a question time to appear if one would.
    waitUntil([] { return false; }, 800);
    // Stops the watcher when no box came, so it does not go on polling.
    delete watch.data();
    EXPECT_FALSE(askedAgain);
    EXPECT_EQ(webEntries(), before + 1);
}

// The setup dialog's insert button opens an item dialog. The entry it makes lands after the
// selected one in the group, is saved to Proxy.ini with speed 3, and appears in the server menu.
TEST_F(Proxies, TheItemDialogInsertsAServerThatTheMenuThenOffers) {
    QMenu* menu = openProxyMenuAtSetup();
    ASSERT_TRUE(menu);

    // The dialog: the group Servers, its first entry, then 插入; in the item dialog the name and the address
    // typed by keys and Enter; then OK. Each step acts once its window is up.
    QString note;
    // One parentless timer drives the steps. Each 50 ms tick looks at the top modal window and
    // performs the step it is due for, so a tick that comes before the next window does nothing.
    auto* steps = new QTimer;
    int step = 0;
    QObject::connect(steps, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Step 0 waits for the setup dialog, recognised by its categories list.
        if (step == 0 && modal && modal->findChild<QListWidget*>("categories")) {
            auto* groups = modal->findChild<QListWidget*>("categories");
            const auto found = groups->findItems(QStringLiteral("Servers"), Qt::MatchExactly);
            if (found.size() != 1)
                return void(note = "no group");
            // Real clicks at the item's centre in the viewport, so selection takes the same path
            // as a user's.
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                              groups->visualItemRect(found.front()).center());
            auto* entries = modal->findChild<QTreeWidget*>("entries");
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                              entries->visualItemRect(entries->topLevelItem(0)).center());
            step = 1;
            // The item dialog runs its own loop: click once this tick is over, so the steps go on inside it.
            QPushButton* insert = modal->findChild<QPushButton*>("insertEntry");
            QTimer::singleShot(0, insert, [insert] { QTest::mouseClick(insert, Qt::LeftButton); });
        } else if (step == 1 && modal && modal->findChild<QLineEdit*>("name")) {
            step = 2;
            QLineEdit* name = modal->findChild<QLineEdit*>("name");
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("Second"));
            QLineEdit* address = modal->findChild<QLineEdit*>("address");
            address->setFocus();
            // selectAll lets the typed address replace any text the dialog put there.
            address->selectAll();
            QTest::keyClicks(address, QStringLiteral("10.0.0.2:3128"));
            // Return accepts the item dialog and leads back to the setup dialog.
            QTest::keyClick(address, Qt::Key_Return);
        } else if (step == 2 && modal && modal->findChild<QListWidget*>("categories")) {
            auto* entries = modal->findChild<QTreeWidget*>("entries");
            if (entries->topLevelItemCount() != 2 ||
                entries->topLevelItem(1)->text(0) != QStringLiteral("Second"))
                note = "not inserted";
            step = 3;
            QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        }
    });
    steps->start(50);
    QTest::keyClick(menu, Qt::Key_Return);
    // On failure, step is streamed out to show how far the steps got.
    ASSERT_TRUE(waitUntil([&] { return step == 3 && !QApplication::activeModalWidget(); }, 15000)) << step;
    // Deleting the timer stops the steps; it has no parent to do so.
    delete steps;
    EXPECT_EQ(note, QString());

    // Saved as entry 2 of [Proxy]. speed2 reads 3 though no speed was typed.
    frame_->commitSession();
    const ProfileFile file(dir_ / "User" / "Proxy.ini");
    EXPECT_EQ(file.readString("Proxy", "proxy2"), "10.0.0.2:3128");
    EXPECT_EQ(file.readString("Proxy", "alias2"), "Second");
    EXPECT_EQ(file.readString("Proxy", "speed2"), "3");
    QMenu* servers = openServerMenu();
    ASSERT_TRUE(servers);
    QStringList items;
    for (QAction* a : servers->actions())
        items << a->text();
    closeMenus();
    // Speed 3 shows as "(一般)", where Fake's speed 4 shows as "(快)".
    EXPECT_TRUE(items.contains(QStringLiteral("Second(一般)"))) << items.join('|').toStdString();
}
