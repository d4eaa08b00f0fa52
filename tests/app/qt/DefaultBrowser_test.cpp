// The general page's default-browser button, run against a stand-in xdg-settings on PATH.
#include "app/qt/GeneralProp.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// Sets an environment variable for one scope and puts the former value back when destroyed; a
// variable that was unset comes back set to empty.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() { qputenv(name_, old_); }

  private:
    const char* name_;
    QByteArray old_;
};

// Runs the event loop in 20 ms slices until done() holds or 10 seconds pass, then checks once more
// so a late success still counts.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(DefaultBrowser, TheButtonSetsTheInstalledEntryOrSaysWhyItCannot) {
    struct Case {
        const char* name;
        bool tool;
        bool installed;
        int exitCode;
        int expectedText; // 0: the tool's own words follow the failure text
        bool enabled;
    } cases[] = {
        {"sets", true, true, 0, str::kDefaultBrowserDone, true},
        {"tool fails", true, true, 3, 0, true},
        {"not installed", true, false, 0, str::kDefaultBrowserNotInstalled, false},
        {"no tool", false, true, 0, str::kDefaultBrowserNoTool, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto log = dir / "args.txt";
        if (c.tool) {
            const auto tool = dir / "bin" / "xdg-settings";
            // The script writes its arguments one per line to the log, prints a message and exits
            // with the case's code. The test can then check both what the page ran and how a
            // failure is worded.
            TempDir::writeFile(tool, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log.string() +
                                         "'\necho 'desktop said no'\nexit " + std::to_string(c.exitCode) +
                                         "\n");
            ::chmod(tool.c_str(), 0755);
        } else {
            std::filesystem::create_directories(dir / "bin");
        }
        if (c.installed)
            TempDir::writeFile(dir / "share" / "applications" / "tarnel.desktop", "[Desktop Entry]\n");
        // PATH holds only this case's bin folder, so with no script there is no tool.
        // XDG_DATA_DIRS names an empty folder, so only XDG_DATA_HOME can hold the desktop entry.
        ScopedEnv path("PATH", QByteArray::fromStdString((dir / "bin").string()));
        ScopedEnv home("XDG_DATA_HOME", QByteArray::fromStdString((dir / "share").string()));
        ScopedEnv dirs("XDG_DATA_DIRS", QByteArray::fromStdString((dir / "none").string()));

        GeneralProp page(ProfileLayout{});
        auto* button = page.findChild<QPushButton*>("DefaultBrowserButton");
        auto* result = page.findChild<QLabel*>("DefaultBrowserResult");
        ASSERT_TRUE(button && result);
        // The button is enabled only when both the tool and the desktop entry are found; otherwise
        // the label already says why.
        EXPECT_EQ(button->isEnabled(), c.enabled);
        if (!c.enabled) {
            EXPECT_EQ(result->text(), LangString(c.expectedText));
            continue;
        }
        button->click();
        // The label gets its text only after the tool has run, so events are pumped until it is
        // non-empty.
        ASSERT_TRUE(waitFor([&] { return !result->text().isEmpty(); }));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(TempDir::readFile(log), "set\ndefault-web-browser\ntarnel.desktop\n");
        if (c.expectedText)
            EXPECT_EQ(result->text(), LangString(c.expectedText));
        else
            EXPECT_EQ(result->text(), LangString(str::kDefaultBrowserFailed).arg("desktop said no"));
    }
}
