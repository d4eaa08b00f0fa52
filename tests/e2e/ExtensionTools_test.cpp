// External tools and plug-ins in the running program: a tool on the extension bar receiving the served
// page's address, run marks by Ctrl and Shift, a marked script plug-in after each load, a plug-in folder
// imported in the dialog, a tool started with the browser and closed with it, and a download handed to
// the download manager's command instead of the engine.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/DialogExternal.h"
#include "tools/qt/ToolProcess.h"
#include "tools/qt/ToolsFeature.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>

using namespace tarnel;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// The words a recorder script was started with, one per NUL-terminated piece.
std::vector<std::string> recorded(const std::filesystem::path& file) {
    // Splits the recorder's output on NUL bytes, so each argument comes back whole even when it
    // holds spaces or quotes. For example, the text "--page\0a b\0" gives {"--page", "a b"}. A
    // last piece with no NUL after it is dropped, and an empty text gives an empty list.
    std::vector<std::string> words;
    std::string text = TempDir::readFile(file), word;
    for (char c : text) {
        if (c == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The shebang line and the 0755 mode let the program start the file directly as a command, with no
// shell named in the tool's entry.
void writeScript(const std::filesystem::path& file, const std::string& body) {
    TempDir::writeFile(file, "#!/bin/sh\n" + body);
    ::chmod(file.c_str(), 0755);
}

// Subclasses fill extra_ and then call ExtensionTools::SetUp. That order matters because
// extraSettings() hands extra_ on, and the pages and record.sh are set up before
// EngineAppTest::SetUp runs.
class ExtensionTools : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        const QByteArray page =
            "<html><title>Tool page</title><body><a id=zip href='/files/pack.zip'>pack</a></body></html>";
        // The same page is served under both the bare path and the path with its query, so either
        // request target the tests load finds it.
        server_.serve("/a%20b.html", page);
        server_.serve("/a%20b.html?q=%22x%22%20y", page);
        server_.serve("/files/pack.zip", "PK-not-really");
        // printf repeats its format once for each argument, so record.sh writes every argument
        // followed by a NUL into dir_/args. Each run overwrites the file, so it only ever holds
        // the latest run's arguments, which is what recorded() reads.
        writeScript(dir_ / "record.sh", "printf '%s\\0' \"$@\" > '" + (dir_ / "args").string() + "'\n");
        EngineAppTest::SetUp();
    }
    std::string extraSettings() const override { return extra_; }
    ToolsFeature& tools() { return frame_->feature<ToolsFeature>(); }
    // Finds a tool's button by the id stored in its action, kFirstToolId plus the entry's
    // zero-based index. Index 0 is the first entry and index 2 is the third, with the separator
    // entry in between. Gives nullptr when no action carries that id.
    QWidget* barButton(int index) {
        QToolBar* bar = tools().bar();
        for (QAction* a : bar->actions())
            if (a->data().toInt() == ToolsFeature::kFirstToolId + index)
                return bar->widgetForAction(a);
        return nullptr;
    }

    std::string extra_;
    LocalHttpServer server_;
};

// Sets up three entries. The first, Record, has a quoted command and parameters that mix
// $current_url with a quoted pair of words. The second, named "--", has an empty command and
// stands for a separator. The third, Other, runs the same script with no quotes and no parameters.
class ToolOnTheBar : public ExtensionTools {
  protected:
    void SetUp() override {
        extra_ =
            "[ExUtils]\nname1=Record\ncmds1=\"" + (dir_ / "record.sh").string() +
            "\"\npara1=--page $current_url --fixed \"two words\"\nname2=--\ncmds2=\nname3=Other\ncmds3=" +
            (dir_ / "record.sh").string() + "\n";
        ExtensionTools::SetUp();
    }
};

} // namespace

TEST_F(ToolOnTheBar, ReceivesTheServedPageAddressAsOneArgument) {
    ASSERT_TRUE(load(server_.url("/a%20b.html?q=%22x%22%20y")));
    // The page's address as the engine requested it, whatever the program shows of it.
    const std::string address = server_.url("/a%20b.html?q=%22x%22%20y").toStdString();
    ASSERT_TRUE(tools().bar()->isVisible());
    // The separator entry is a separator on the bar.
    EXPECT_TRUE(tools().bar()->actions().at(1)->isSeparator());
    QWidget* button = barButton(0);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly four words are expected: "--page", the address, "--fixed" and "two words". The
    // quotes keep the pair as one argument, and the address's %20 and %22 must not split it.
    ASSERT_TRUE(waitUntil([&] { return recorded(dir_ / "args").size() == 4; }, 5000));
    EXPECT_EQ(recorded(dir_ / "args"), (std::vector<std::string>{"--page", address, "--fixed", "two words"}));
}

TEST_F(ToolOnTheBar, CtrlAndShiftClicksMarkInsteadOfRunning) {
    ASSERT_TRUE(load(server_.url("/a%20b.html")));
    // With Ctrl held, each click only sets the entry's run mark, so neither click may start the
    // script.
    QTest::mouseClick(barButton(0), Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(barButton(2), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(tools().tools()[0].run);
    EXPECT_TRUE(tools().tools()[2].run);
    // Shift leaves only the clicked one marked.
    QTest::mouseClick(barButton(2), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(tools().tools()[0].run);
    EXPECT_TRUE(tools().tools()[2].run);
    // Gives a wrongly started script time to write dir_/args before the test checks that it is
    // absent.
    QTest::qWait(500);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "args"));
    // The marks are kept in the list's section; "Run the marked entries" runs the marked one.
    const std::string ini = TempDir::readFile(dir_ / "User" / "Tarnel.ini");
    // The keys count from 1, so tools()[2] is stored as run3. An unmarked entry leaves no run key
    // at all, which is why "run1=" must be missing rather than set to 0.
    EXPECT_EQ(ini.find("run1="), std::string::npos);
    EXPECT_NE(ini.find("run3=1"), std::string::npos);
    ASSERT_TRUE(frame_->runCommand(cmd::RunMarkedTools));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(dir_ / "args"); }, 5000));
}

namespace {
// The entry's command is the plug-in's plugin.ini, and run1=1 marks it to run. mark.js writes the
// page's path into a data attribute, so the test can tell that the plug-in ran and in which page.
// AutoRunExternal is placed before the [ExUtils] header so it is not read as part of that list.
class MarkedPlugin : public ExtensionTools {
  protected:
    void SetUp() override {
        TempDir::writeFile(
            dir_ / "plugins" / "mark" / "plugin.ini",
            "[General]\r\nType=BUTTON\r\nModuleType=SCRIPT\r\nName=Mark\r\nFileName=mark.js\r\n");
        TempDir::writeFile(dir_ / "plugins" / "mark" / "mark.js",
                           "<script language=\"javascript\">document.body.setAttribute('data-plugin', "
                           "'ran ' + location.pathname);</script>");
        extra_ = "AutoRunExternal=1\n[ExUtils]\nname1=Mark\ncmds1=\"" +
                 (dir_ / "plugins" / "mark" / "plugin.ini").string() + "\"\nrun1=1\n";
        ExtensionTools::SetUp();
    }
};
} // namespace

TEST_F(MarkedPlugin, RunsInEveryLoadedPageWhileAutoRunIsOn) {
    QWebEnginePage* page = load(server_.url("/a%20b.html"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(waitUntil(
        [&] {
            // location.pathname keeps the percent-encoding, so the attribute reads "ran
            // /a%20b.html", not "ran /a b.html".
            return evalMainWorld(page, "document.body.getAttribute('data-plugin')").toString() ==
                   "ran /a%20b.html";
        },
        5000));
    // Switched off by its menu command: the next page stays untouched.
    ASSERT_TRUE(frame_->runCommand(cmd::AutoRunPlugins));
    EXPECT_FALSE(app_->settings().flag(SettingKey::AutoRunExternal));
    server_.serve("/other.html", "<html><body>other</body></html>");
    page = load(server_.url("/other.html"));
    // Waits as long as a still-running plug-in would need to mark the page. Then getAttribute's
    // null, which arrives as a null variant, shows that nothing ran.
    QTest::qWait(500);
    EXPECT_TRUE(evalMainWorld(page, "document.body.getAttribute('data-plugin')").isNull());
}

// Makes three plug-in folders and one folder without plugin.ini. Only "notes" and "zoom" are
// expected to come through, in that order, which leaves out both "Default" and the folder without
// plugin.ini.
TEST_F(ExtensionTools, APluginFolderImportedInTheDialogReachesTheBar) {
    for (const char* name : {"zoom", "Default", "notes"}) {
        TempDir::writeFile(dir_ / "import" / name / "plugin.ini",
                           std::string("[General]\r\nType=BUTTON\r\nModuleType=SCRIPT\r\nName=") + name +
                               "\r\nFileName=x.js\r\nComments=Plug-in " + name + "\r\n");
    }
    TempDir::writeFile(dir_ / "import" / "plain" / "readme.txt", "not a plug-in");
    bool imported = false;
    // runCommand blocks inside the dialogs' own event loops, so this timer is the only way the
    // test can act on them while they are open.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Pointing the folder dialog at dir_/import and accepting it chooses that folder for the
        // import. The flag then tells the next tick to check the result.
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->setDirectory(QString::fromStdString((dir_ / "import").string()));
            static_cast<QDialog*>(files)->accept();
            imported = true;
        } else if (auto* dialog = qobject_cast<DialogExternal*>(modal)) {
            if (!imported) {
                // Clicked from the event loop: the folder dialog it opens runs its own loop, which this
                // timer must be free to serve.
                QTimer::singleShot(0, dialog->findChild<QPushButton*>(QStringLiteral("import")),
                                   &QPushButton::click);
            } else {
                // Once the import is done, the list must hold two rows. OK then closes the dialog,
                // which lets runCommand return.
                poll.stop();
                EXPECT_EQ(dialog->findChild<QTreeWidget*>(QStringLiteral("tools"))->topLevelItemCount(), 2);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            }
        }
    });
    poll.start(100);
    ASSERT_TRUE(frame_->runCommand(cmd::SetupExtensionTools));
    poll.stop();
    ASSERT_EQ(tools().tools().size(), 2u);
    EXPECT_EQ(tools().tools()[0].name, "notes");
    EXPECT_EQ(tools().tools()[1].name, "zoom");
    // The stored command is the path of the plug-in's plugin.ini, wrapped in quotes.
    EXPECT_EQ(tools().tools()[1].command, "\"" + (dir_ / "import" / "zoom" / "plugin.ini").string() + "\"");
    const std::string ini = TempDir::readFile(dir_ / "User" / "Tarnel.ini");
    // "name2" is the second entry counted from 1, which is zoom.
    EXPECT_NE(ini.find("name2=zoom"), std::string::npos) << ini;
    ASSERT_TRUE(barButton(1));
    // The tooltip ends with a newline followed by the plug-in's Comments value.
    EXPECT_TRUE(barButton(1)->toolTip().endsWith(QStringLiteral("\nPlug-in zoom")));
}

namespace {
// daemon.sh writes its own pid and then loops until it is signalled. Only a TERM runs the trap
// that writes dir_/closed. The entry sets sta1=1 and cls1=1, under which the test expects the tool
// to start with the program and be closed when it ends.
class StartedWithTheBrowser : public ExtensionTools {
  protected:
    void SetUp() override {
        writeScript(dir_ / "daemon.sh", "echo $$ > '" + (dir_ / "pid").string() +
                                            "'\ntrap \"echo closed > '" + (dir_ / "closed").string() +
                                            "'; exit 0\" TERM\nwhile :; do sleep 0.1; done\n");
        extra_ = "[ExUtils]\nname1=Daemon\ncmds1=" + (dir_ / "daemon.sh").string() + "\nsta1=1\ncls1=1\n";
        ExtensionTools::SetUp();
    }
};
} // namespace

TEST_F(StartedWithTheBrowser, IsClosedWhenTheBrowserExits) {
    // Tools start on idle passes: a real event loop must run out of work and wait (processing events by
    // hand never waits).
    for (int i = 0; i < 100 && TempDir::readFile(dir_ / "pid").empty(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // On failure, the message prints the settings file, so the entry the program actually read can
    // be checked.
    ASSERT_FALSE(TempDir::readFile(dir_ / "pid").empty()) << TempDir::readFile(dir_ / "User" / "Tarnel.ini");
    const int pid = std::stoi(TempDir::readFile(dir_ / "pid"));
    ASSERT_EQ(tools().autoStarted().size(), 1u);
    EXPECT_EQ(tools().autoStarted()[0]->pid(), pid);
    EXPECT_TRUE(tools().autoStarted()[0]->running());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "closed"));
    // Ends the program here, inside the test body, so the test can still wait for the tool's TERM
    // trap to write dir_/closed.
    EngineAppTest::TearDown();
    frame_ = nullptr;
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(dir_ / "closed"); }, 5000));
}

namespace {
// Sets the manager's command line, with %SAVE% and %URL% standing in for the save folder and the
// link's address. The link's ".zip" has to match ".ZIP" in the monitored list. DefaultDir ends in
// "/", and the manager's first argument is expected to keep it.
class DownloadManager : public ExtensionTools {
  protected:
    void SetUp() override {
        TempDir::writeFile(
            dir_ / "User" / "DownManager.ini",
            "[DownManager]\r\nManagerIndex=1\r\nMonitorFileType=.ZIP;.RAR\r\nN1=Recorder\r\nS1=" +
                (dir_ / "record.sh").string() + " --into \"%SAVE%\" \"%URL%\"\r\n");
        extra_ = "DefaultDir=" + (dir_ / "saved").string() + "/\n";
        ExtensionTools::SetUp();
    }
};
} // namespace

TEST_F(DownloadManager, AMonitoredTypeIsHandedToTheManagerAndNotFetched) {
    ASSERT_TRUE(load(server_.url("/a%20b.html")));
    tarnel::test::clickElement(frame_, QStringLiteral("zip"));
    ASSERT_TRUE(waitUntil([&] { return recorded(dir_ / "args").size() == 3; }, 5000));
    EXPECT_EQ(recorded(dir_ / "args"),
              (std::vector<std::string>{"--into", (dir_ / "saved").string() + "/",
                                        server_.url("/files/pack.zip").toStdString()}));
    QTest::qWait(500);
    // A request count of zero shows that the engine never fetched the file. The unchanged title
    // shows that the page did not navigate away.
    EXPECT_EQ(server_.requestCount("/files/pack.zip"), 0);
    EXPECT_EQ(frame_->activeWebPage()->title(), QStringLiteral("Tool page"));
}

namespace {
class FtpClient : public ExtensionTools {
  protected:
    void SetUp() override {
        // type_ is read here, so a subclass must set it before it calls this SetUp.
        extra_ = "[FtpOpen]\nFtpOpenType=" + std::to_string(type_) + "\nFtpExePath=" + (dir_ / "record.sh").string() +
                 "\n";
        ExtensionTools::SetUp();
        // The page is served after the program has started. It only has to be in place before the
        // test loads it.
        server_.serve("/ftp.html",
                      "<html><title>Ftp</title><body style='font-size:40px'>"
                      "<a id=ftp href='ftp://ftp.example.org/pub/a b.txt'>ftp</a></body></html>");
    }
    int type_ = 2; // the program chosen in the options
};
} // namespace

TEST_F(FtpClient, AnFtpLinkGoesToTheChosenClientAsOneArgument) {
    ASSERT_TRUE(load(server_.url("/ftp.html")));
    tarnel::test::clickElement(frame_, QStringLiteral("ftp"));
    ASSERT_TRUE(waitUntil([&] { return recorded(dir_ / "args").size() == 1; }, 5000));
    // rfind with position 0 is a prefix test. Only the part before the space in "a b.txt" is
    // checked, so any encoding of that space passes.
    EXPECT_EQ(recorded(dir_ / "args")[0].rfind("ftp://ftp.example.org/pub/a", 0), 0u)
        << recorded(dir_ / "args")[0];
    EXPECT_EQ(frame_->activeWebPage()->title(), QStringLiteral("Ftp"));
}

namespace {
// What the desktop was asked to open.
class DesktopOpened : public QObject {
    Q_OBJECT
  public:
    // Holds each address handed to the handler in its fully encoded form, in the order the
    // addresses came.
    QStringList urls;
  public slots:
    // This slot's name is the "open" string that FtpDesktop passes to setUrlHandler.
    void open(const QUrl& url) { urls << url.toString(QUrl::FullyEncoded); }
};

class FtpDesktop : public FtpClient {
  protected:
    void SetUp() override {
        // Must be set before FtpClient::SetUp, which writes it into the settings.
        type_ = 1;
        FtpClient::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("ftp"), &opened_, "open");
    }
    void TearDown() override {
        // Removes the handler before the base teardown, so no ftp address can reach opened_ once
        // the test is over.
        QDesktopServices::unsetUrlHandler(QStringLiteral("ftp"));
        FtpClient::TearDown();
    }
    DesktopOpened opened_;
};
} // namespace

TEST_F(FtpDesktop, AnFtpLinkGoesToTheDesktopsHandler) {
    ASSERT_TRUE(load(server_.url("/ftp.html")));
    tarnel::test::clickElement(frame_, QStringLiteral("ftp"));
    ASSERT_TRUE(waitUntil([&] { return opened_.urls.size() == 1; }, 5000));
    // The fully encoded form turns the link's space into %20.
    EXPECT_EQ(opened_.urls[0], QStringLiteral("ftp://ftp.example.org/pub/a%20b.txt"));
    // The recorder never ran, so the other ftp choice was not used as well.
    EXPECT_TRUE(recorded(dir_ / "args").empty()); // not the program of the other choice
    EXPECT_EQ(frame_->activeWebPage()->title(), QStringLiteral("Ftp"));
}

namespace {
class OtherPrograms : public ExtensionTools {
  protected:
    void SetUp() override {
        // The editor's %1 is expected to become a single argument between "--edit" and "--end".
        // The address book's command takes no placeholder.
        extra_ = "HtmlEditorCommand=" + (dir_ / "record.sh").string() +
                 " --edit %1 --end\nAddressBookCommand=" + (dir_ / "record.sh").string() + " --book\n";
        ExtensionTools::SetUp();
    }
};
} // namespace

TEST_F(OtherPrograms, TheEditorGetsTheShownPageAsAFileAndTheAddressBookStarts) {
    ASSERT_TRUE(load(server_.url("/a%20b.html")));
    // Changing the live page first shows that the editor receives the page as it is now, not the
    // markup the server sent.
    evalMainWorld(frame_->activeWebPage(), "document.body.setAttribute('data-edited', 'now'); 1");
    ASSERT_TRUE(frame_->commands().state(cmd::EditPage).enabled);
    ASSERT_TRUE(frame_->runCommand(cmd::EditPage));
    ASSERT_TRUE(waitUntil([&] { return recorded(dir_ / "args").size() == 3; }, 5000));
    const std::vector<std::string> args = recorded(dir_ / "args");
    EXPECT_EQ(args[0], "--edit");
    EXPECT_EQ(args[2], "--end");
    // The markup as the page shows it now, in a file named after the page.
    EXPECT_EQ(std::filesystem::path(args[1]).filename(), "a b.html");
    EXPECT_NE(TempDir::readFile(args[1]).find("data-edited=\"now\""), std::string::npos);
    // Deletes the folder the editor's file was written into, so the test leaves no trace behind.
    std::filesystem::remove_all(std::filesystem::path(args[1]).parent_path());

    // Clears the editor run's output, so the next wait only sees the address book's single
    // argument.
    std::filesystem::remove(dir_ / "args");
    ASSERT_TRUE(frame_->runCommand(cmd::AddressBook));
    ASSERT_TRUE(waitUntil([&] { return recorded(dir_ / "args").size() == 1; }, 5000));
    EXPECT_EQ(recorded(dir_ / "args")[0], "--book");

    // Without a command neither can run.
    app_->settings().set(SettingKey::AddressBookCommand, std::string());
    app_->settings().set(SettingKey::HtmlEditorCommand, std::string());
    EXPECT_FALSE(frame_->commands().state(cmd::AddressBook).enabled);
    EXPECT_FALSE(frame_->commands().state(cmd::EditPage).enabled);
}

namespace {
// One tool on the bar, which the user had hidden when the program last ended.
class ExtensionBarHidden : public ExtensionTools {
  protected:
    void SetUp() override {
        extra_ = "[ExUtils]\nname1=Record\ncmds1=\"" + (dir_ / "record.sh").string() +
                 "\"\npara1=x\n"
                 "[Bands]\nbandb4=0\n";
        ExtensionTools::SetUp();
    }
};
} // namespace

TEST_F(ExtensionBarHidden, TheBarComesBackAsItWasLeftAndItsSwitchIsKept) {
    auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("ExtensionBar"));
    ASSERT_TRUE(bar);
    // The bar is filled with its tool after startup, so the test waits for it to have actions
    // before it checks whether the bar is hidden.
    ASSERT_TRUE(waitUntil([&] { return !bar->actions().isEmpty(); }));
    EXPECT_TRUE(bar->isHidden());
    ASSERT_TRUE(frame_->runCommand(cmd::ToggleExtensionBar));
    EXPECT_FALSE(bar->isHidden());
    // The session commit writes the bar's shown state. The default of -1 tells a missing key apart
    // from 0.
    frame_->commitSession();
    EXPECT_EQ(app_->settingsFile().readInt("Bands", "bandb4", -1), 1);
}

namespace {
class ToolDialogRows : public ExtensionTools {
  protected:
    void SetUp() override {
        // The only entry's command is a quoted http address, and the test expects it to open as a
        // page.
        extra_ = "[ExUtils]\nname1=Doc\ncmds1=\"" + server_.url("/a%20b.html").toStdString() + "\"\n";
        ExtensionTools::SetUp();
    }
};
} // namespace

TEST_F(ToolDialogRows, ADoubleClickedRowOpensItsCommandInANewPage) {
    // The start's own page first.
    ASSERT_TRUE(load(server_.url("/a%20b.html?q=%22x%22%20y")));
    const int before = frame_->manager().TabCount();
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<DialogExternal*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("tools"));
        // The first tick selects the row with a click and then double-clicks it. Later ticks close
        // the dialog once a tab has been added, which lets runCommand return.
        if (!clicked) {
            clicked = true;
            const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else if (frame_->manager().TabCount() == before + 1) {
            poll.stop();
            dialog->reject();
        }
    });
    poll.start(100);
    ASSERT_TRUE(frame_->runCommand(cmd::SetupExtensionTools));
    poll.stop();
    ASSERT_EQ(frame_->manager().TabCount(), before + 1);
    // The new page shows the command as an address, without its quotes.
    PageWindowManager& m = frame_->manager();
    EXPECT_TRUE(waitUntil([&] {
        for (int i = 0; i < m.TabCount(); ++i)
            if (m.Page(m.PageAtTab(i))->url == QUrl(server_.url("/a%20b.html")).toString().toStdString())
                return true;
        return false;
    })) << [&] {
        std::string all;
        for (int i = 0; i < m.TabCount(); ++i)
            all += m.Page(m.PageAtTab(i))->url + " ";
        return all;
    }();
}

#include "ExtensionTools_test.moc"
