#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace tarnel {

// One visited page: its address, the last title it showed, when it was last visited (seconds since the
// epoch) and how often.
struct HistoryEntry {
    std::string url;
    std::string title;
    std::int64_t lastVisit = 0;
    int visits = 0;
};

// The history of visited pages in an SQLite database of the profile (write-ahead log, so one connection
// writes while another reads).
class HistoryStore {
  public:
    explicit HistoryStore(const std::filesystem::path& file);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool ok() const { return db_ != nullptr; }
    bool recordVisit(const std::string& url, const std::string& title, std::int64_t when);
    // A page's title changed after its visit was recorded.
    bool setTitle(const std::string& url, const std::string& title);
    // Newest first; with words, only entries whose title or address holds every word (case ignored).
    std::vector<HistoryEntry> find(const std::string& words, std::size_t limit = 5000) const;
    bool remove(const std::string& url);
    bool clear();

    // Addresses worth keeping: pages of the web and local files, not blank or program pages.
    static bool isWorthRecording(const std::string& url);

  private:
    sqlite3* db_ = nullptr;
};

// One writer for the history on a thread of its own, so recording a visit never waits for the disk.
class HistoryWriter {
  public:
    explicit HistoryWriter(std::filesystem::path file);
    // Finishes the jobs already posted.
    ~HistoryWriter();
    void post(std::function<void(HistoryStore&)> job);
    // Returns once every job posted before has run.
    void flush();

  private:
    void run();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void(HistoryStore&)>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// The history by day and, within a day, by site, as the panel lists it.
struct HistorySite {
    std::string site;
    std::vector<HistoryEntry> pages;
};
struct HistoryDay {
    std::int64_t dayStart = 0; // local midnight, seconds since the epoch
    std::vector<HistorySite> sites;
};
// entries newest first; days newest first, sites by their newest visit, pages newest first.
std::vector<HistoryDay> GroupHistory(const std::vector<HistoryEntry>& entries);
// The host of an address ("file" for local files), what the panel groups by.
std::string HistorySiteOf(const std::string& url);

} // namespace tarnel
