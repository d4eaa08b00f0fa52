// Saving pages without a dialog, into categories, with their complete content, and mailing one, driven by
// the keys and menus a person uses on a served page.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "platform/ProfileFile.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/DialogSortSave.h"
#include "tools/qt/PageSaveFeature.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// "商品" and "中文正文" in the page's own legacy encoding, so only a byte-exact copy matches.
const QByteArray kGbkTitle = QByteArray::fromHex("c9ccc6b7");
const QByteArray kGbkBody = QByteArray::fromHex("d6d0cec4d5fdcec4");
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

class PageSaving : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        page_ = "<html><head><meta charset=gbk><title>" + kGbkTitle +
                "</title></head><body><p>" + kGbkBody + "</p><img src='pic.gif'></body></html>";
        server_.serve("/shop/item.html", page_, "text/html; charset=gbk");
        server_.serve("/shop/pic.gif", kGif, "image/gif", "Cache-Control: max-age=3600\r\n");
        EngineAppTest::SetUp();
        saver_ = frame_->findChild<PageSaveFeature*>();
        ASSERT_TRUE(saver_);
        site_ = "127.0.0.1_" + std::to_string(QUrl(server_.url("/")).port());
    }
    std::string extraSettings() const override {
        return "DefaultDir=" + (dir_.path() / "saved").string() + "/\nDefaultDirSort=" +
               (dir_.path() / "sorted").string() + "/\n";
    }
    // A key pressed in the page, as a person types it.
    void pressInPage(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        frame_->activateWindow();
        frame_->activeChild()->control().view()->focusProxy()->setFocus();
        QTest::keyClick(frame_->windowHandle(), key, modifiers);
    }
    // The file the next save reports (empty when it failed or none came).
    QString nextSaved(QSignalSpy& spy) {
        if (!waitUntil([&] { return !spy.isEmpty(); }, 15000))
            return QStringLiteral("<none>");
        return spy.takeFirst().at(0).toString();
    }
    QString statusText() {
        auto* label = frame_->findChild<QLabel*>("statusText");
        return label ? label->text() : QString();
    }

    LocalHttpServer server_;
    QByteArray page_;
    PageSaveFeature* saver_ = nullptr;
    std::string site_;
};

} // namespace

TEST_F(PageSaving, CtrlBSavesInEachFormatIntoTheSiteFolder) {
    ASSERT_TRUE(load(server_.url("/shop/item.html")));
    const std::filesystem::path folder = dir_.path() / "saved" / site_;
    QSignalSpy spy(saver_, &PageSaveFeature::pageSaved);
    struct Case {
        int format;
        const char* file;
    } cases[] = {{2, "商品.html"}, {0, "商品[1].html"}, {1, "商品.mht"}, {3, "商品[2].html"}, {5, "商品.txt"}};
    for (const Case& c : cases) {
        app_->settings().set(SettingKey::AutoSave, c.format);
        pressInPage(Qt::Key_B, Qt::ControlModifier);
        const QString saved = nextSaved(spy);
        EXPECT_EQ(saved.toStdString(), (folder / c.file).string()) << "format " << c.format;
        EXPECT_TRUE(std::filesystem::exists(folder / c.file)) << c.file;
    }
    // The original markup, byte for byte, re-read from the site rather than the live document.
    EXPECT_EQ(readWholeFile(folder / "商品.html"), page_.toStdString());
    // A whole page and the complete content bring their pictures along, each in its own folder.
    EXPECT_EQ(readWholeFile(folder / "商品[1]_files" / "pic.gif"), kGif.toStdString());
    EXPECT_EQ(readWholeFile(folder / "商品[2]_files" / "pic.gif"), kGif.toStdString());
    const std::string complete = readWholeFile(folder / "商品[2].html");
    EXPECT_EQ(complete.rfind("<!--Download from " + server_.url("/shop/item.html").toStdString() + " -->\n", 0), 0u)
        << complete.substr(0, 120);
    EXPECT_NE(readWholeFile(folder / "商品.mht").find("MIME-Version"), std::string::npos);
    EXPECT_NE(readWholeFile(folder / "商品.txt").find("中文正文"), std::string::npos);
    // The collector's output and the status bar say where the page went.
    EXPECT_TRUE(statusText().startsWith(QStringLiteral("页面已保存 => "))) << statusText().toStdString();
    EXPECT_TRUE(statusText().endsWith(" <= " + server_.url("/shop/item.html"))) << statusText().toStdString();
}

TEST_F(PageSaving, CategoryChosenOnceThenAltSavesStraightIntoIt) {
    std::filesystem::create_directories(dir_.path() / "sorted" / "notes");
    std::filesystem::create_directories(dir_.path() / "sorted" / "work");
    ASSERT_TRUE(load(server_.url("/shop/item.html")));
    QSignalSpy spy(saver_, &PageSaveFeature::pageSaved);
    QStringList listed;
    bool answered = false;
    // The dialog lists the categories; the second is chosen by keys and confirmed with Enter.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<DialogSortSave*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        auto* list = dialog->findChild<QListWidget*>("folders");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    poll.start();
    pressInPage(Qt::Key_U, Qt::ControlModifier);
    const QString first = nextSaved(spy);
    poll.stop();
    EXPECT_EQ(listed, QStringList({"notes", "work"}));
    const std::filesystem::path folder = dir_.path() / "sorted" / "work" / site_;
    EXPECT_EQ(first.toStdString(), (folder / "商品.html").string());
    EXPECT_EQ(app_->settingsFile().readString("Settings", "SortSaveFolder", ""), "work");

    // With the dialog switched on, Alt skips it and uses the category chosen last.
    answered = false;
    poll.start();
    pressInPage(Qt::Key_U, Qt::AltModifier);
    const QString second = nextSaved(spy);
    poll.stop();
    EXPECT_FALSE(answered) << "the dialog showed";
    EXPECT_EQ(second.toStdString(), (folder / "商品[1].html").string());
}

TEST_F(PageSaving, CtrlESavesTheCompleteContentUnderTheChosenName) {
    ASSERT_TRUE(load(server_.url("/shop/item.html")));
    QSignalSpy spy(saver_, &PageSaveFeature::pageSaved);
    const std::filesystem::path chosen = dir_.path() / "mine";
    bool answered = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        // The name is typed without an extension: ".htm" is added.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // The completion list, filled on another thread, would take the Return key when it shows in time.
        name->setCompleter(nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString::fromStdString(chosen.string()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll.start();
    pressInPage(Qt::Key_E, Qt::ControlModifier);
    const QString saved = nextSaved(spy);
    poll.stop();
    ASSERT_TRUE(answered);
    EXPECT_EQ(saved.toStdString(), chosen.string() + ".htm");
    EXPECT_EQ(readWholeFile(dir_.path() / "mine_files" / "pic.gif"), kGif.toStdString());
    EXPECT_EQ(readWholeFile(chosen.string() + ".htm").rfind("<!--Download from ", 0), 0u);
}

TEST_F(PageSaving, APageIsMailedAsAnAttachmentThatKeepsItsSite) {
    // A stand-in mail program records what it was given.
    const std::filesystem::path bin = dir_.path() / "bin";
    const std::filesystem::path record = dir_.path() / "mailed.txt";
    TempDir::writeFile(bin / "xdg-email", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record.string() +
                                              "'\ncp \"$2\" '" + record.string() + ".copy'\n");
    std::filesystem::permissions(bin / "xdg-email", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    ASSERT_TRUE(load(server_.url("/shop/item.html")));
    QSignalSpy spy(saver_, &PageSaveFeature::mailStarted);
    // 文件 › 发送 › 通过邮件发送页面, by keys.
    frame_->activateWindow();
    QTest::keyClick(frame_->windowHandle(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    QMenu* send = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        send = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return send && send->title().contains(QStringLiteral("发送"));
    }));
    QTest::keyClick(send, Qt::Key_P);
    const bool mailed = waitUntil([&] { return std::filesystem::exists(record.string() + ".copy"); }, 15000);
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(mailed);
    ASSERT_EQ(spy.size(), 1);
    const QString attached = spy.at(0).at(0).toString();
    EXPECT_EQ(readWholeFile(record), "--attach\n" + attached.toStdString() + "\n");
    EXPECT_TRUE(attached.endsWith(QStringLiteral("/item.html"))) << attached.toStdString();
    const std::string copy = readWholeFile(record.string() + ".copy");
    EXPECT_EQ(copy.rfind("<BASE HREF=\"" + server_.url("/shop/").toStdString() + "\">\n", 0), 0u) << copy.substr(0, 80);
    EXPECT_NE(copy.find(kGbkBody.toStdString()), std::string::npos); // the page's own bytes follow
}
