// The interface language end to end: the engine's page menu and page languages, and the language command.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "chrome/qt/DialogLanguage.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "lang/Lang.h"
#include "main/qt/Composition.h"
#include "platform/ProfileFile.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::EngineAppTest;
using test::LocalHttpServer;
using test::waitUntil;

// Returns the first visible top-level QMenu, or null when none is showing; a popup menu is a
// top-level widget, so this finds the page's context menu without knowing who made it.
QMenu* shownMenu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// Uses EngineAppTest as it stands, which supplies frame_, app_, dir_ and load.
class LanguageApp : public EngineAppTest {};

TEST_F(LanguageApp, ThePageMenuOfAServedPageIsChinese) {
    LocalHttpServer server;
    server.serve("/",
                 "<html><body style='margin:0'><a id='l' href='/next' style='display:block;height:300px'>"
                 "link</a></body></html>");
    QWebEnginePage* page = load(server.url());
    ASSERT_TRUE(page);

    // Pages are asked for in Chinese.
    EXPECT_EQ(test::evalMainWorld(page, "navigator.languages.join(',')").toString(),
              QStringLiteral("zh-CN,zh"));

    // A right click on the link: the engine builds its menu for the link and the page.
    QWidget* target = frame_->activeChild()->control().view()->focusProxy();
    ASSERT_TRUE(target);
    // The link is a 300px high block at the page's top-left corner with no margin, so (40, 40)
    // lands on it.
    const QPoint at(40, 40);
    const QPointF global = target->mapToGlobal(QPointF(at));
    // Press and release go straight to the view's focus proxy, the widget that takes the engine's
    // input, so the engine treats them as a real right click.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    // The engine shows its menu some time after the release, so the test waits for it.
    ASSERT_TRUE(waitUntil([] { return shownMenu() != nullptr; }));
    QMenu* menu = shownMenu();

    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_GE(texts.size(), 4) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("复制链接地址"))) << texts.join('|').toStdString();
    // Every entry is Chinese: no Latin letters once the accelerator mark is taken out.
    const QRegularExpression accelerator(QStringLiteral("\\(&.\\)|&"));
    for (const QString& text : texts)
        EXPECT_FALSE(
            QString(text).remove(accelerator).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << text.toStdString();
    // Closes the popup so it does not stay open while the fixture tears down.
    menu->close();
}

TEST_F(LanguageApp, TheLanguageCommandStoresTheChoiceForTheNextStart) {
    std::string listed;
    QString notice;
    // runCommand shows the dialog modally and does not return until it closes; this zero-delay
    // timer fires inside the dialog's own event loop, where it can read the list and pick an
    // entry.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialogLanguage*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        QListWidget* list = dialog->list();
        for (int i = 0; i < list->count(); ++i)
            listed += list->item(i)->text().toStdString() + "|";
        const auto found = list->findItems(QStringLiteral("English"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.front());
        // Queued before the dialog is accepted, so it runs in the loop of the notice box that the
        // command shows next, records its text and closes it.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                notice = box->text();
                box->accept();
            }
        });
        dialog->accept();
    });
    frame_->runCommand(cmd::SelectLanguage);
    EXPECT_EQ(listed, "简体中文|English|");
    EXPECT_EQ(notice, QStringLiteral("界面语言将在 Tarnel 重新启动后更改."));
    // The choice is written to the profile's ini file as the language file's name under [Settings]
    // Language.
    EXPECT_EQ(ProfileFile(dir_ / "User" / "Tarnel.ini").readString("Settings", "Language"), "English.lng");
    // This run keeps its texts.
    EXPECT_EQ(frame_->menuBar()->actions().value(0)->text(), QStringLiteral("文件(&F)"));

    // The next start of this profile speaks English; a stored name that leaves the folder is ignored.
    TearDown();
    frame_ = nullptr;
    // The destructor runs however the test ends, even when an ASSERT returns early, switching the
    // language off and loading an empty file so the English texts do not outlive this test.
    struct Reset {
        ~Reset() {
            Lang::instance().SetLanguageActive(false);
            Lang::instance().LoadLanguageFile({});
        }
    } reset;
    CommandLine cl;
    // Both restarts use the same profile folder, so they read the Language value written above.
    cl.profileDir = dir_.path().string();
    {
        CTarnelApp app(cl, makeMainFrame);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.mainFrame()->menuBar()->actions().value(0)->text(), QStringLiteral("&File"));
        // Qt's own texts follow the language as well: with English, Cancel stays Cancel.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        app.mainFrame()->closeUnattended();
        app.ExitInstance();
    }
    // A stored name that climbs out of the language folder is refused; the app then starts with
    // the language inactive and the Chinese menu.
    ProfileFile(dir_ / "User" / "Tarnel.ini").writeString("Settings", "Language", "../lang/English.lng");
    {
        CTarnelApp app(cl, makeMainFrame);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_FALSE(Lang::instance().LanguageActive());
        EXPECT_EQ(app.mainFrame()->menuBar()->actions().value(0)->text(), QStringLiteral("文件(&F)"));
        app.mainFrame()->closeUnattended();
        app.ExitInstance();
    }
}

} // namespace
} // namespace tarnel
