/*
 * Tests HistoryStore, a database of visited pages keyed by address, holding a title, last visit
 * time and visit count. Entries are found by words and deleted by address. HistoryWriter runs
 * store jobs on its own thread against the same file. GroupHistory sorts entries into days and
 * then sites for display.
 */
#include "lists/HistoryStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// Keeps only the addresses, so the order of a result can be compared in one step.
std::vector<std::string> urls(const std::vector<HistoryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.url);
    return out;
}

// tm_isdst = -1 lets mktime work out daylight saving itself, so the result is the given local
// wall-clock time in any season.
std::int64_t localTime(int year, int month, int day, int hour) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

} // namespace

TEST(HistoryStoreTest, VisitsAreCountedFoundByWordsAndDeleted) {
    TempDir dir;
    HistoryStore store(dir / "History.db");
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE(store.recordVisit("http://a.example/news", "Morning News", 100));
    ASSERT_TRUE(store.recordVisit("http://b.example/shop", "", 200));
    ASSERT_TRUE(store.recordVisit("https://c.example/100%_real", "百分之百", 300));
    ASSERT_TRUE(store.recordVisit("http://a.example/news", "", 400));
    ASSERT_TRUE(store.setTitle("http://b.example/shop", "Shop Window"));

    // An empty search returns every entry, newest visit first: a at 400, then c at 300, then b at
    // 200.
    const std::vector<HistoryEntry> all = store.find("");
    EXPECT_EQ(urls(all), (std::vector<std::string>{"http://a.example/news", "https://c.example/100%_real",
                                                   "http://b.example/shop"}));
    // A later visit without a title keeps the one it had.
    EXPECT_EQ(all[0].title, "Morning News");
    EXPECT_EQ(all[0].visits, 2);
    EXPECT_EQ(all[0].lastVisit, 400);
    EXPECT_EQ(all[2].title, "Shop Window");

    // Every word must appear in the title or the address, ignoring case. "%" is matched as a
    // literal character. "news shop" finds nothing because no entry holds both words.
    struct Case {
        const char* words;
        std::vector<std::string> found;
    } cases[] = {
        {"news", {"http://a.example/news"}},
        {"WINDOW shop", {"http://b.example/shop"}},
        {"example", {"http://a.example/news", "https://c.example/100%_real", "http://b.example/shop"}},
        {"100%", {"https://c.example/100%_real"}},
        {"%", {"https://c.example/100%_real"}},
        {"百分", {"https://c.example/100%_real"}},
        {"news shop", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(urls(store.find(c.words)), c.found) << c.words;

    // remove deletes by address, so the entry goes along with both of its visits.
    ASSERT_TRUE(store.remove("http://a.example/news"));
    EXPECT_EQ(store.find("news").size(), 0u);
    EXPECT_EQ(store.find("").size(), 2u);
}

// The writer and the reader each open their own connection to the same file.
TEST(HistoryStoreTest, TheWriterThreadsWritesAreSeenByAnotherConnection) {
    TempDir dir;
    HistoryStore reader(dir / "History.db");
    {
        HistoryWriter writer(dir / "History.db");
        for (int i = 0; i < 50; ++i)
            writer.post([i](HistoryStore& s) {
                s.recordVisit("http://site/" + std::to_string(i), "Page", 1000 + i);
            });
        // flush waits until the fifty posted jobs have run, so the reader sees all of them.
        writer.flush();
        EXPECT_EQ(reader.find("").size(), 50u);
        writer.post([](HistoryStore& s) { s.remove("http://site/49"); });
    }
    // The jobs posted before the writer ends still run.
    const auto all = reader.find("");
    ASSERT_EQ(all.size(), 49u);
    // site/48 now has the latest visit, at 1048, so it comes first.
    EXPECT_EQ(all.front().url, "http://site/48");
    // about: pages and the application's own tarnel: pages are not recorded, and the scheme check
    // ignores case.
    EXPECT_FALSE(HistoryStore::isWorthRecording("about:blank"));
    EXPECT_FALSE(HistoryStore::isWorthRecording("tarnel://resource/index.html"));
    EXPECT_TRUE(HistoryStore::isWorthRecording("HTTPS://x/"));
}

TEST(HistoryStoreTest, TheHistoryIsGroupedByDayThenSite) {
    const std::vector<HistoryEntry> entries{
        {"http://a.example/2", "", localTime(2026, 12, 13, 15), 1},
        {"http://b.example/", "", localTime(2026, 12, 13, 14), 1},
        {"http://user@A.example:8080/1", "", localTime(2026, 12, 13, 9), 1},
        {"file:///home/x.html", "", localTime(2026, 12, 12, 23), 1}};
    const auto days = GroupHistory(entries);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].dayStart, localTime(2026, 12, 13, 0));
    ASSERT_EQ(days[0].sites.size(), 3u);
    EXPECT_EQ(days[0].sites[0].site, "a.example");
    EXPECT_EQ(days[0].sites[0].pages.size(), 1u);
    EXPECT_EQ(days[0].sites[1].site, "b.example");
    EXPECT_EQ(days[0].sites[2].site, "a.example:8080");
    EXPECT_EQ(days[1].sites.at(0).site, "file");
}
