/*
 * Exercises the saved page lists: SavePageList and LoadPageList store the open pages under a
 * LastVisit section, and an UndoCloseRing of closed pages goes to and from a LastClose section
 * through SaveClosedPages, LoadClosedPages, ReadClosedPages and SaveClosedPagesAtExit. Each test
 * works in its own TempDir and writes with the function under test. It then checks the raw keys
 * (url0, name0, state0, active) through IniDocument apart from what the loaders return. Files
 * written by hand show how the loaders treat gaps, lists that are too long and numbers out of
 * range.
 */
#include "lists/PageLists.h"

#include "platform/IniDocument.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// Parses the file's text directly, so assertions see the keys exactly as stored on disk,
// independent of the loaders.
IniDocument rawOf(const std::filesystem::path& file) {
    return IniDocument::parse(TempDir::readFile(file));
}

// Reduces a list to its addresses so whole lists can be compared in one assertion; the overload
// below does the same for ClosedPage.
std::vector<std::string> urlsOf(const std::vector<PageListEntry>& pages) {
    std::vector<std::string> out;
    for (const auto& p : pages)
        out.push_back(p.url);
    return out;
}

std::vector<std::string> urlsOf(const std::vector<ClosedPage>& pages) {
    std::vector<std::string> out;
    for (const auto& p : pages)
        out.push_back(p.url);
    return out;
}

std::string pageUrl(int i) {
    return "http://p" + std::to_string(i) + ".example/";
}

} // namespace

// Of the five tabs, about:blank, the closing tab and the one with an empty address are dropped,
// leaving A as url0 and B as url1; the missing url2 shows nothing else was written.
TEST(PageListsTest, BlankAndClosingPagesAreNotSavedAndTheOthersAreNumberedFromZero) {
    TempDir dir;
    const auto file = dir / "LastVisit.ini";
    const std::vector<PageListEntry> tabs = {
        {"about:blank", "", tabicon::kPlain},
        {"http://a.example/", "A", tabicon::kPlain},
        {"http://closing.example/", "Closing", tabicon::kPlain, true},
        {"", "No address", tabicon::kPlain},
        {"http://b.example/", "B", tabicon::kPlain},
    };
    ASSERT_TRUE(SavePageList(file, tabs));
    const IniDocument raw = rawOf(file);
    EXPECT_EQ(raw.value("LastVisit", "url0"), "http://a.example/");
    EXPECT_EQ(raw.value("LastVisit", "name0"), "A");
    // Numbering counts saved entries only, so B becomes url1 although it is the fifth tab.
    EXPECT_EQ(raw.value("LastVisit", "url1"), "http://b.example/");
    EXPECT_FALSE(raw.value("LastVisit", "url2").has_value());
    EXPECT_EQ(urlsOf(LoadPageList(file)),
              (std::vector<std::string>{"http://a.example/", "http://b.example/"}));
}

TEST(PageListsTest, OnlyStateIconsAreStoredAndALockedPageComesBackLocked) {
    struct Case {
        int icon;
        std::optional<std::string> stored;
        int readBack;
    };
    // Each row gives the icon, the state text expected on disk (none for kPlain, kFirstSiteIcon
    // and 40) and the icon read back; an icon with no stored state loads as kPlain.
    const Case cases[] = {
        {tabicon::kPlain, std::nullopt, tabicon::kPlain},
        {tabicon::kLoadStarted, "0", tabicon::kLoadStarted},
        {tabicon::kLocked, "4", tabicon::kLocked},
        {tabicon::kMarked, "10", tabicon::kMarked},
        {tabicon::kFirstSiteIcon, std::nullopt, tabicon::kPlain},
        {40, std::nullopt, tabicon::kPlain},
    };
    for (const Case& c : cases) {
        // Tags any failure with the row's icon.
        SCOPED_TRACE(c.icon);
        // A fresh directory per row, so no state key from an earlier row is read back.
        TempDir dir;
        const auto file = dir / "Visiting.ini";
        ASSERT_TRUE(SavePageList(file, {{"http://a/", "A", c.icon}}));
        EXPECT_EQ(rawOf(file).value("LastVisit", "state0"), c.stored);
        const auto pages = LoadPageList(file);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].icon, c.readBack);
        EXPECT_EQ(pages[0].locked(), c.readBack == tabicon::kLocked);
    }
}

TEST(PageListsTest, AnUntitledPageNeverCutsTheList) {
    TempDir dir;
    const auto file = dir / "LastVisit.ini";
    ASSERT_TRUE(
        SavePageList(file, {{"http://a/", "", 0}, {"http://b/", "B\r\nline", 0}, {"http://c/", "C", 0}}));
    // An empty title is saved as the address, and the CR LF in "B\r\nline" becomes two spaces, so
    // no title can split an entry.
    EXPECT_EQ(rawOf(file).value("LastVisit", "name0"), "http://a/");
    const auto pages = LoadPageList(file);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].title, "http://a/");
    EXPECT_EQ(pages[1].title, "B  line");

    // Written by hand: a missing name does not end the list, a missing address does.
    TempDir::writeFile(dir / "LastClose.ini", "[LastClose]\r\nname0=A\r\nurl0=http://a/\r\nurl1=http://b/\r\n"
                                              "name2=C\r\nname3=D\r\nurl3=http://d/\r\n");
    // In the file above, url1 has no name1 and is kept with its address as title; entry 2 has a
    // name but no url2, so reading stops there and entry 3 (D) is never read, giving two pages.
    const auto closed = ReadClosedPages(dir / "LastClose.ini");
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1].url, "http://b/");
    EXPECT_EQ(closed[1].title, "http://b/");
}

// The first save writes three entries with state keys; after the second, only name0 and url0
// remain, so the old entries and their state keys are gone.
TEST(PageListsTest, SavingRewritesTheWholeSection) {
    TempDir dir;
    const auto file = dir / "Visiting.ini";
    ASSERT_TRUE(SavePageList(file, {{"http://a/", "A", 4}, {"http://b/", "B", 4}, {"http://c/", "C", 4}}));
    ASSERT_TRUE(SavePageList(file, {{"http://z/", "Z", tabicon::kPlain}}));
    EXPECT_EQ(rawOf(file).keys("LastVisit"), (std::vector<std::string>{"name0", "url0"}));
}

// Thirty pushes keep 23, indices 7 to 29: the file lists them oldest first (url0 is page 7), while
// the loaded ring's entries().front() is the newest.
TEST(PageListsTest, ThirtyClosesKeepTheNewest23ThroughSaveAndLoad) {
    TempDir dir;
    const auto file = dir / "LastClose.ini";
    UndoCloseRing ring;
    for (int i = 0; i < 30; ++i)
        ring.push(pageUrl(i), "Page " + std::to_string(i));
    ASSERT_TRUE(SaveClosedPages(file, ring));

    // 30 - 23 = 7, so the kept pages run from index 7 to 29.
    std::vector<std::string> newest23;
    for (int i = 7; i < 30; ++i)
        newest23.push_back(pageUrl(i));
    EXPECT_EQ(urlsOf(ReadClosedPages(file)), newest23);
    EXPECT_EQ(rawOf(file).value("LastClose", "url0"), pageUrl(7));

    UndoCloseRing loaded;
    LoadClosedPages(file, loaded);
    // ClosedPagesOf gives the ring in the same oldest-first order as the file.
    EXPECT_EQ(urlsOf(ClosedPagesOf(loaded)), newest23);
    EXPECT_EQ(loaded.entries().front().title, "Page 29");
}

// Thirty entries on disk over a ring that already holds one: afterwards the ring has 23, oldest p7
// and newest p29, so the entry pushed before loading is not among them.
TEST(PageListsTest, ALongClosedPagesFileLeavesItsNewest23InTheRing) {
    TempDir dir;
    std::string text = "[LastClose]\r\n";
    for (int i = 0; i < 30; ++i)
        text += "name" + std::to_string(i) + "=P\r\nurl" + std::to_string(i) + "=" + pageUrl(i) + "\r\n";
    TempDir::writeFile(dir / "LastClose.ini", text);
    UndoCloseRing ring;
    ring.push("http://already/", "Already");
    LoadClosedPages(dir / "LastClose.ini", ring);
    ASSERT_EQ(ring.size(), 23);
    EXPECT_EQ(ClosedPagesOf(ring).front().url, pageUrl(7));
    EXPECT_EQ(ring.entries().front().url, pageUrl(29));
}

TEST(PageListsTest, CleaningAtExitLeavesAnEmptyListAndRing) {
    TempDir dir;
    const auto file = dir / "LastClose.ini";
    UndoCloseRing ring;
    ring.push("http://a/", "A");
    // With the last argument false the ring is saved as it is; with true both the ring and the
    // saved list end up empty.
    ASSERT_TRUE(SaveClosedPagesAtExit(file, ring, false));
    EXPECT_EQ(ReadClosedPages(file).size(), 1u);
    ASSERT_TRUE(SaveClosedPagesAtExit(file, ring, true));
    EXPECT_TRUE(ring.empty());
    EXPECT_TRUE(ReadClosedPages(file).empty());
}

TEST(PageListsTest, ReplacingTheRingMakesTheTopRowTheNewest) {
    UndoCloseRing ring;
    ring.push("http://old/", "Old");
    // The old entry is dropped and the first row becomes the newest, so takeNewest returns top,
    // then bottom, then the ring is empty.
    ReplaceClosedPages(ring, {{"http://top/", "Top"}, {"http://bottom/", "Bottom"}});
    ASSERT_EQ(ring.size(), 2);
    EXPECT_EQ(ring.takeNewest()->url, "http://top/");
    EXPECT_EQ(ring.takeNewest()->url, "http://bottom/");
    EXPECT_TRUE(ring.empty());
}

// A missing file gives an empty list and leaves the ring empty.
TEST(PageListsTest, MissingFilesAreEmptyLists) {
    TempDir dir;
    EXPECT_TRUE(LoadPageList(dir / "LastVisit.ini").empty());
    UndoCloseRing ring;
    LoadClosedPages(dir / "LastClose.ini", ring);
    EXPECT_TRUE(ring.empty());
}

TEST(PageListsTest, TheActivePageIsCountedAmongTheSavedPagesOnly) {
    TempDir dir;
    const auto file = dir / "LastVisit.ini";
    // A blank page before the active one is not written, so the active page is entry 1, not tab 2.
    std::vector<PageListEntry> tabs(3);
    tabs[0].url = "http://a/";
    tabs[1].url = "about:blank";
    tabs[2].url = "http://c/";
    tabs[2].active = true;
    ASSERT_TRUE(SavePageList(file, tabs));
    EXPECT_EQ(rawOf(file).value("LastVisit", "active"), "1");
    const std::vector<PageListEntry> back = LoadPageList(file);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[0].active);
    EXPECT_TRUE(back[1].active);

    // No active page written (it was blank), or a number past the list: no entry is active.
    tabs[2].active = false;
    // The active tab is now the blank one, which is not saved, so no active key is written.
    tabs[1].active = true;
    ASSERT_TRUE(SavePageList(file, tabs));
    EXPECT_EQ(rawOf(file).value("LastVisit", "active"), std::nullopt);
    // active=7 points past the single entry, so the loaded entry is not marked active.
    TempDir::writeFile(file, "[LastVisit]\nurl0=http://a/\nactive=7\n");
    EXPECT_FALSE(LoadPageList(file).at(0).active);
}
