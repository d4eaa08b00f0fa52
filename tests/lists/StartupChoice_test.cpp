/*
 * Tests ChooseStartupOpen, which maps the startup mode and facts about stored state to what opens
 * first, and StartFolderPages, which collects the addresses of .url shortcuts in a folder.
 */
#include "lists/StartupChoice.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

TEST(StartupChoice, EveryModeOpensWhatItNamesOrABlankPage) {
    struct Case {
        int mode;
        bool lastVisitEmpty, folderEmpty, groupSet;
        StartupOpen expected;
    };
    // Each mode falls back to BlankPage when what it names is absent; mode 6 opens nothing, and
    // the unknown mode 9 gives BlankPage.
    const Case cases[] = {
        {0, false, false, true, StartupOpen::BlankPage},
        {1, true, true, false, StartupOpen::HomePage},
        {2, false, true, false, StartupOpen::AskLastVisit},
        {2, true, true, false, StartupOpen::BlankPage}, // a first start: one blank page
        {3, false, true, false, StartupOpen::LastVisit},
        {3, true, true, false, StartupOpen::BlankPage},
        {4, true, false, false, StartupOpen::StartFolder},
        {4, false, true, false, StartupOpen::BlankPage},
        {5, true, true, true, StartupOpen::StartGroup},
        {5, false, false, false, StartupOpen::BlankPage},
        {6, false, false, true, StartupOpen::Nothing},
        {9, false, false, true, StartupOpen::BlankPage}, // a value no version wrote
    };
    for (const Case& c : cases) {
        StartupFacts f;
        f.mode = c.mode;
        f.lastVisitEmpty = c.lastVisitEmpty;
        f.startFolderEmpty = c.folderEmpty;
        f.startGroupSet = c.groupSet;
        EXPECT_EQ(ChooseStartupOpen(f), c.expected) << "mode " << c.mode;
        // An address on the command line is the start, whatever the mode.
        f.commandLineTarget = true;
        EXPECT_EQ(ChooseStartupOpen(f), StartupOpen::Nothing) << "mode " << c.mode;
    }
}

// The extension matches in any case; a shortcut with no URL and other files are skipped; results
// follow file names (a before b); a missing or empty path gives an empty list.
TEST(StartupChoice, StartFolderGivesTheShortcutsAddressesByFileName) {
    TempDir dir;
    TempDir::writeFile(dir / "b.url", "[InternetShortcut]\nURL=http://b/\n");
    TempDir::writeFile(dir / "a.URL", "[InternetShortcut]\nURL=http://a/\n");
    TempDir::writeFile(dir / "empty.url", "[InternetShortcut]\n");
    TempDir::writeFile(dir / "notes.txt", "URL=http://no/\n");
    EXPECT_EQ(StartFolderPages(dir.path()), (std::vector<std::string>{"http://a/", "http://b/"}));
    EXPECT_TRUE(StartFolderPages(dir / "missing").empty());
    EXPECT_TRUE(StartFolderPages({}).empty());
}
