// The address box with real keys and clicks: the typed list, Escape, Tab, local files and aliases.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "lists/qt/AddressInput.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

class AddressBox : public tarnel::test::EngineAppTest {
  protected:
    QComboBox* box() { return frame_->findChild<QComboBox*>("address"); }
    void type(const QString& text) {
        frame_->activateWindow();
        box()->setFocus();
        box()->lineEdit()->selectAll();
        QTest::keyClicks(box()->lineEdit(), text);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(frame_->windowHandle(), k, mods);
    }
    std::string activeUrl() {
        const PageRecord* r = frame_->manager().Page(frame_->manager().ActivePage());
        return r ? r->url : std::string();
    }
};

} // namespace

TEST_F(AddressBox, EscapePutsThePageBackAndTheListOpensWhatWasPicked) {
    LocalHttpServer server;
    server.serve("/a.html", "<html><title>A</title>a</html>");
    server.serve("/b.html", "<html><title>B</title>b</html>");
    ASSERT_TRUE(load(server.url("/a.html")));
    // Typed and gone to: the list keeps it.
    type(server.url("/b.html"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/b.html") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return activeUrl() == server.url("/b.html").toStdString(); }));
    ASSERT_GE(box()->count(), 1);

    // Escape in the box puts the page's address back over what was typed.
    type(QStringLiteral("half typed"));
    key(Qt::Key_Escape);
    EXPECT_EQ(box()->currentText(), server.url("/b.html"));

    // Picking an entry of the list opens it as listed.
    type(server.url("/a.html"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/a.html") == 2; }));
    const int row = box()->findText(server.url("/b.html"));
    ASSERT_GE(row, 0);
    box()->showPopup();
    QAbstractItemView* list = box()->view();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }, 3000));
    const QRect at = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/b.html") == 2; }));

    // Tab takes the suggestion the typed text brings up and goes there.
    type(QStringLiteral("a.ht"));
    QAbstractItemView* suggestions = box()->completer()->popup();
    ASSERT_TRUE(waitUntil([&] { return suggestions->isVisible(); }, 3000));
    key(Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a.html") == 3; }));
    EXPECT_FALSE(suggestions->isVisible());
}

TEST_F(AddressBox, TypedLocalPathOpensTheFile) {
    const auto file = dir_ / "local page.html";
    QFile f(QString::fromStdString(file.string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><title>Local</title>here</html>");
    f.close();
    ASSERT_TRUE(load(QStringLiteral("about:blank")));
    type(QString::fromStdString(file.string()));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        const PageRecord* r = frame_->manager().Page(frame_->manager().ActivePage());
        return r && r->title == "Local";
    }));
    EXPECT_EQ(activeUrl().rfind("file:///", 0), 0u) << activeUrl();
}

TEST_F(AddressBox, AliasesAreMadeFromATabAndUsedWhenTyped) {
    LocalHttpServer server;
    server.serve("/home.html", "<html><title>Home</title>home</html>");
    ASSERT_TRUE(load(server.url("/home.html")));
    // The tab menu's "网址缩写..." offers the page's title and address; the name is changed.
    QTimer::singleShot(50, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto edits = dialog->findChildren<QLineEdit*>();
        for (QLineEdit* e : edits)
            if (e->property("ctrlId").toInt() == 1049)
                e->setText(QStringLiteral("hm"));
        dialog->accept();
    });
    frame_->manager().SetCommandTarget(1);
    frame_->manager().SetTargetTabIndex(0);
    frame_->runCommand(cmd::AssignTabAlias);
    ASSERT_TRUE(frame_->feature<AddressInput>().aliases().find("hm"));

    ASSERT_TRUE(load(QStringLiteral("about:blank")));
    type(QStringLiteral("hm"));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/home.html") == 2; }));

    // Switched off, the name is only a word.
    frame_->runCommand(cmd::UseAliases);
    EXPECT_FALSE(app_->settings().flag(SettingKey::UseAlias));

    // The list can be emptied.
    frame_->runCommand(cmd::CleanTypedAddresses);
    EXPECT_EQ(box()->count(), 0);
}

TEST_F(AddressBox, AFolderOpenedByTheProgramGoesOutsideLikeATypedOne) {
    ASSERT_TRUE(app_->settings().flag(SettingKey::OpenFolderOut));
    const QString folder = QUrl::fromLocalFile(QString::fromStdString(dir_.path().string()) + "/").toString();
    ASSERT_TRUE(waitUntil([&] { return frame_->manager().TabCount() >= 1; })); // the start's page
    const int tabs = frame_->manager().TabCount();
    // A folder from a program road (a favorite, a group member, the clipboard) is offered to the system's
    // file manager, asking first as for page text; answered No, nothing opens.
    QString asked;
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    EXPECT_EQ(frame_->manager().OpenUrl(OpenMode::New, OpenKind::Text, folder.toStdString(), kNoPage, true),
              kNoPage);
    EXPECT_TRUE(asked.contains(folder)) << asked.toStdString();
    EXPECT_EQ(frame_->manager().TabCount(), tabs);
}
