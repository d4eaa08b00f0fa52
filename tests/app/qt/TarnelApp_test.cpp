// The application object and the main frame in this process, on a temporary profile.
#include "app/qt/GeneralProp.h"
#include "app/qt/StartProp.h"
#include "app/qt/TarnelApp.h"
#include "filter/qt/FilterController.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "frame/qt/TabStyleProp.h"
#include "lang/Lang.h"
#include "main/qt/Composition.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// Returns the first descendant of type T whose ctrlId property equals id, or null. Ids repeat
// across pages, so callers pass a single page as root.
template <class T> T* byCtrlId(QWidget* root, int id) {
    for (T* w : root->findChildren<T*>())
        if (w->property("ctrlId").toInt() == id)
            return w;
    return nullptr;
}

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The profile is written before the app exists so InitInstance reads these values;
        // Zoomed=0 is what the placement test expects back.
        TempDir::writeFile(dir_ / "User" / "Tarnel.ini", "[Settings]\nConfirmExit=0\nSilent=1\nZoomed=0\n");
        CommandLine cl;
        cl.profileDir = dir_.path().string();
        app_ = std::make_unique<CTarnelApp>(cl, makeMainFrame);
        ASSERT_TRUE(app_->InitInstance());
        QCoreApplication::processEvents(); // runs the queued second start-up phase
    }
    void TearDown() override {
        // Closes the frame only if it is still shown; tests that closed it already go straight to
        // ExitInstance.
        if (app_->mainFrame() && app_->mainFrame()->isVisible())
            app_->mainFrame()->closeUnattended();
        app_->ExitInstance();
        app_.reset();
    }
    ProfileFile ini() { return ProfileFile(dir_ / "User" / "Tarnel.ini"); }

    TempDir dir_;
    std::unique_ptr<CTarnelApp> app_;
};

} // namespace

TEST_F(AppFixture, StartMarksRunningAndCleanExitStoresPlacement) {
    // InitInstance marks the profile as running; the clean close below must set it back to 0.
    EXPECT_EQ(ini().readInt("Settings", "Running", 0), 1);
    CMainFrame* frame = static_cast<CMainFrame*>(app_->mainFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->menuBar()->actions().size(), 7);
    frame->setGeometry(30, 40, 800, 600);
    frame->closeUnattended();
    ProfileFile f = ini();
    EXPECT_EQ(f.readInt("Settings", "Running", -1), 0);
    EXPECT_EQ(f.readInt("Settings", "Zoomed", -1), 0);
    // The stored size is the frame geometry, window frame included, which can differ from the
    // 800x600 given above.
    EXPECT_EQ(f.readInt("Settings", "width", -1), frame->frameGeometry().width());
    EXPECT_EQ(f.readInt("Settings", "Height", -1), frame->frameGeometry().height());
    EXPECT_EQ(f.readInt("Settings", "EnableFilter", -1), 15);
    EXPECT_EQ(f.readString("Settings", "KillPop"), "1"); // SaveSettings ran
}

TEST_F(AppFixture, ClosingWhileMinimisedLeavesTheRectangleAlone) {
    CMainFrame* frame = static_cast<CMainFrame*>(app_->mainFrame());
    frame->showMinimized();
    QCoreApplication::processEvents();
    // Some platform plugins never report a minimised state, so the test skips rather than fails.
    if (!frame->isMinimized())
        GTEST_SKIP() << "this platform plugin keeps no minimised state";
    frame->closeUnattended();
    // The rectangle of a minimised window is not written, yet Running is still cleared.
    EXPECT_FALSE(ini().hasKey("Settings", "width"));
    EXPECT_EQ(ini().readInt("Settings", "Running", -1), 0);
}

TEST_F(AppFixture, OptionsWriteOnlyWhatChanged) {
    OptionsDialog dlg(*app_);
    QWidget* start = nullptr;
    for (int i = 0; i < dlg.pageCount(); ++i)
        if (qobject_cast<StartProp*>(dlg.page(i)))
            start = dlg.page(i);
    ASSERT_TRUE(start);
    auto* mode4 = byCtrlId<QRadioButton>(start, 1109);
    auto* mode2 = byCtrlId<QRadioButton>(start, 1107);
    ASSERT_TRUE(mode4 && mode2);
    EXPECT_TRUE(mode2->isChecked()); // default "StartupMode" 2
    mode4->setChecked(true);
    QCheckBox* forbid = nullptr; // control ids are unique only within their page
    for (int i = 0; i < dlg.pageCount(); ++i)
        if (qobject_cast<GeneralProp*>(dlg.page(i)))
            forbid = byCtrlId<QCheckBox>(dlg.page(i), 1090);
    ASSERT_TRUE(forbid);
    forbid->setChecked(true);
    for (int i = 0; i < dlg.pageCount(); ++i)
        if (qobject_cast<TabStyleProp*>(dlg.page(i)))
            byCtrlId<QRadioButton>(dlg.page(i), 1279)->click(); // flat buttons
    // accept() applies every page but writes only values that differ from those loaded, so
    // untouched keys stay out of the file.
    dlg.accept();

    ProfileFile f = ini();
    EXPECT_EQ(f.readInt("TabStyle", "TabStyle", -1), 2);
    EXPECT_FALSE(f.hasKey("TabStyle", "UnSelColor")); // colours untouched: not written
    EXPECT_EQ(f.readInt("Settings", "StartupMode", -1), 4);
    EXPECT_EQ(f.readInt("Settings", "ForbidMult", -1), 1);
    EXPECT_FALSE(f.hasKey("Settings", "MenuLoadLastClose")); // unchanged: not written
    // The settings in memory change along with the file.
    EXPECT_EQ(app_->settings().integer(SettingKey::StartupMode), 4);
}

TEST_F(AppFixture, OptionsPagesOfferOnlyWhatTheSettingsTableAllows) {
    OptionsDialog dlg(*app_);
    // The filter feature adds its own pages, so those are checked against the table as well.
    static_cast<CMainFrame*>(app_->mainFrame())->feature<FilterController>().addOptionsPages(dlg);
    ASSERT_GE(dlg.pageCount(), 9);
    for (int i = 0; i < dlg.pageCount(); ++i)
        EXPECT_EQ(dlg.page(i)->tableMismatches().join(QStringLiteral("; ")).toStdString(), "")
            << dlg.page(i)->metaObject()->className();
}

namespace {
// A global so the plain-function message handler can reach the list; it is null outside this test,
// so warnings are dropped then.
QStringList* warnings = nullptr;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (warnings && type == QtWarningMsg)
        *warnings << text;
}
} // namespace

// Hand-edited values the keys cannot use: the defaults run, the log names each once, and a run with its
// idle saves, an options OK and the exit leaves the text in the file.
TEST(SettingsLog, UnusableValuesAreLoggedOnceAndKeptInTheFile) {
    TempDir dir;
    // Three values the keys cannot use: a word for a 0/1 flag, a number below the range, and a tab
    // style that is not a choice.
    TempDir::writeFile(dir / "User" / "Tarnel.ini", "[Settings]\nConfirmExit=0\nZoomed=0\nKillPop=yes\n"
                                                    "TabSize=-999\n[TabStyle]\nTabStyle=9\n");
    QStringList seen;
    warnings = &seen;
    QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    CommandLine cl;
    cl.profileDir = dir.path().string();
    {
        CTarnelApp app(cl, makeMainFrame);
        ASSERT_TRUE(app.InitInstance());
        QCoreApplication::processEvents();
        // Each falls back to its default: 1, 20 and 1.
        EXPECT_EQ(app.settings().integer(SettingKey::KillPop), 1);
        EXPECT_EQ(app.settings().integer(SettingKey::TabSize), 20);
        EXPECT_EQ(app.settings().integer(SettingKey::TabStyle), 1);
        // The idle save, the options OK and the exit each write the file, and none may replace the
        // hand-edited text.
        app.saveSettingsNow();
        OptionsDialog dlg(app);
        dlg.accept();
        app.mainFrame()->closeUnattended();
        app.ExitInstance();
    }
    // The handler and the pointer are reset once the app is gone, before the checks run.
    qInstallMessageHandler(previous);
    warnings = nullptr;
    // Each bad value must be named in exactly one warning, however often the run loads settings.
    for (const char* key : {"KillPop=yes", "TabSize=-999", "TabStyle=9"})
        EXPECT_EQ(seen.filter(QString::fromLatin1(key)).size(), 1) << key << "\n"
                                                                   << seen.join('\n').toStdString();
    ProfileFile f(dir / "User" / "Tarnel.ini");
    EXPECT_EQ(f.readString("Settings", "KillPop"), "yes");
    EXPECT_EQ(f.readString("Settings", "TabSize"), "-999");
    EXPECT_EQ(f.readString("TabStyle", "TabStyle"), "9");
    EXPECT_EQ(f.readString("Settings", "Running"), "0"); // the exit did write
}

TEST(LanguageUi, EnglishFileTranslatesTheOptionsDialog) {
    TempDir dir;
    TempDir::writeFile(dir / "User" / "Tarnel.ini", "[Settings]\nConfirmExit=0\n");
    CommandLine cl;
    cl.profileDir = dir.path().string();
    // TARNEL_SOURCE_DIR is set at build time, so the test reads the English file from the source
    // tree.
    cl.languageFile = std::string(TARNEL_SOURCE_DIR) + "/Resource/lang/English.lng";
    {
        CTarnelApp app(cl, makeMainFrame);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.mainFrame()->menuBar()->actions().value(0)->text(), QStringLiteral("&File"));
        OptionsDialog dlg(app);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tarnel Options"));
        QRadioButton* blank = nullptr;
        for (int i = 0; i < dlg.pageCount(); ++i)
            if (auto* r = byCtrlId<QRadioButton>(dlg.page(i), 1105))
                blank = r;
        ASSERT_TRUE(blank);
        // The label must not be the built-in untranslated text, which would mean the page ignored
        // the loaded language.
        EXPECT_NE(blank->text(), QStringLiteral("空白页"));
        app.mainFrame()->closeUnattended();
        app.ExitInstance();
    }
    // Language state belongs to the whole process, so it is switched off and reset for the tests
    // that follow.
    Lang::instance().SetLanguageActive(false);
    Lang::instance().LoadLanguageFile({});
}
