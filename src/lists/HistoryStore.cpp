/*
 * Keeps visited pages in an SQLite table keyed by address and groups them for display.
 * HistoryStore owns one connection and runs each query through the Statement wrapper, which
 * finalizes on scope exit. HistoryWriter opens its own HistoryStore on a worker thread and runs
 * posted jobs there in posting order, so callers never touch that connection directly.
 * GroupHistory and HistorySiteOf turn a newest-first list from find into days and sites.
 */
#include "lists/HistoryStore.h"

#include "platform/IniDocument.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <sqlite3.h>

namespace tarnel {

namespace {

class Statement {
  public:
    // With no database the statement stays null, so ok() is false and step() reports SQLITE_ERROR.
    // Each caller's "ok() && step()" check then fails instead of running.
    Statement(sqlite3* db, const char* sql) {
        if (db)
            sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    void bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the binding.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        // The byte count is used rather than the terminator, so text holding zero bytes comes back
        // whole. A NULL column gives an empty string.
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::vector<std::string> splitWords(const std::string& words) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : words) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty())
                out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty())
        out.push_back(std::move(cur));
    return out;
}

// A LIKE pattern that matches the word itself: its wildcards are escaped.
std::string likePattern(const std::string& word) {
    std::string out = "%";
    for (char c : word) {
        if (c == '%' || c == '_' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out + "%";
}

} // namespace

HistoryStore::HistoryStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before being
        // dropped.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS visits(url TEXT PRIMARY KEY, title TEXT NOT NULL DEFAULT '',"
        " last_visit INTEGER NOT NULL, visit_count INTEGER NOT NULL DEFAULT 1);"
        "CREATE INDEX IF NOT EXISTS visits_by_time ON visits(last_visit);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

HistoryStore::~HistoryStore() {
    sqlite3_close(db_);
}

bool HistoryStore::isWorthRecording(const std::string& url) {
    const std::string low = IniDocument::fold(url.substr(0, 8));
    return low.rfind("http://", 0) == 0 || low.rfind("https://", 0) == 0 || low.rfind("ftp://", 0) == 0 ||
           low.rfind("file://", 0) == 0;
}

bool HistoryStore::recordVisit(const std::string& url, const std::string& title, std::int64_t when) {
    // ?3 is used twice and ?2 three times. An address seen before gets the new time and one more
    // visit, and it keeps its old title when the new one is empty.
    Statement s(db_, "INSERT INTO visits(url, title, last_visit, visit_count) VALUES(?1, ?2, ?3, 1) "
                     "ON CONFLICT(url) DO UPDATE SET last_visit = ?3, visit_count = visit_count + 1, "
                     "title = CASE WHEN ?2 = '' THEN title ELSE ?2 END");
    s.bind(1, url);
    s.bind(2, title);
    s.bind(3, when);
    return s.ok() && s.step() == SQLITE_DONE;
}

bool HistoryStore::setTitle(const std::string& url, const std::string& title) {
    Statement s(db_, "UPDATE visits SET title = ?2 WHERE url = ?1");
    s.bind(1, url);
    s.bind(2, title);
    return s.ok() && s.step() == SQLITE_DONE;
}

std::vector<HistoryEntry> HistoryStore::find(const std::string& words, std::size_t limit) const {
    std::string sql = "SELECT url, title, last_visit, visit_count FROM visits";
    const std::vector<std::string> list = splitWords(words);
    // Each word gets one parameter used in both LIKE tests. "foo bar" gives WHERE (title LIKE ?1
    // ... OR url LIKE ?1 ...) AND (... ?2 ...), with ?1 bound to "%foo%" and ?2 to "%bar%". No
    // words means no WHERE clause at all.
    for (std::size_t i = 0; i < list.size(); ++i)
        sql += std::string(i == 0 ? " WHERE" : " AND") + " (title LIKE ?" + std::to_string(i + 1) +
               " ESCAPE '\\' OR url LIKE ?" + std::to_string(i + 1) + " ESCAPE '\\')";
    // The address breaks ties between equal visit times, so the order is repeatable.
    sql += " ORDER BY last_visit DESC, url LIMIT " + std::to_string(limit);
    Statement s(db_, sql.c_str());
    for (std::size_t i = 0; i < list.size(); ++i)
        s.bind(static_cast<int>(i + 1), likePattern(list[i]));
    std::vector<HistoryEntry> out;
    while (s.ok() && s.step() == SQLITE_ROW)
        out.push_back({s.text(0), s.text(1), s.integer(2), static_cast<int>(s.integer(3))});
    return out;
}

bool HistoryStore::remove(const std::string& url) {
    Statement s(db_, "DELETE FROM visits WHERE url = ?1");
    s.bind(1, url);
    return s.ok() && s.step() == SQLITE_DONE;
}

bool HistoryStore::clear() {
    // clear goes through sqlite3_exec directly rather than Statement, so it checks db_ itself.
    return db_ && sqlite3_exec(db_, "DELETE FROM visits", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// ------------------------------------------------------------------------------------------ writer

HistoryWriter::HistoryWriter(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { run(); }) {}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard lock(mutex_);
        // stop_ is set under the lock so the worker cannot miss it between its check and its wait.
        // The worker still runs every queued job before leaving, so join waits for them too.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HistoryWriter::post(std::function<void(HistoryStore&)> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void HistoryWriter::flush() {
    std::unique_lock lock(mutex_);
    // busy_ covers a job already taken off the queue but still running. Without it, an empty queue
    // alone would let flush return before that job finished.
    done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void HistoryWriter::run() {
    // The store is opened on the worker thread, and only this thread uses it, which fits the
    // NOMUTEX connection. thread_ is the last member, so the queue and flags already exist when
    // this starts.
    HistoryStore store(file_);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty() && stop_)
            break;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The lock is released while the job runs, so post and flush callers are not held up by
        // the disk. When the store failed to open, jobs are still taken off the queue and dropped.
        lock.unlock();
        if (store.ok())
            job(store);
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
    // Wakes any flush still waiting when the thread ends.
    done_.notify_all();
}

// ------------------------------------------------------------------------------------------ grouping

std::string HistorySiteOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    if (IniDocument::fold(url.substr(0, scheme)) == "file")
        return "file";
    std::size_t start = scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    return IniDocument::fold(host);
}

std::vector<HistoryDay> GroupHistory(const std::vector<HistoryEntry>& entries) {
    std::vector<HistoryDay> days;
    for (const HistoryEntry& e : entries) {
        std::time_t t = static_cast<std::time_t>(e.lastVisit);
        std::tm tm{};
        // localtime_r followed by mktime, with the time of day zeroed, gives local midnight.
        // Setting tm_isdst to -1 lets mktime work out daylight saving for that day.
        localtime_r(&t, &tm);
        tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
        tm.tm_isdst = -1;
        const std::int64_t start = static_cast<std::int64_t>(std::mktime(&tm));
        // Entries must come newest first, because only the last day is compared. A day that comes
        // back later in the list starts a second group.
        if (days.empty() || days.back().dayStart != start)
            days.push_back({start, {}});
        std::vector<HistorySite>& sites = days.back().sites;
        const std::string site = HistorySiteOf(e.url);
        auto it =
            std::find_if(sites.begin(), sites.end(), [&](const HistorySite& s) { return s.site == site; });
        // Sites keep the order of their first entry, which with newest-first input is their newest
        // visit.
        if (it == sites.end())
            it = sites.insert(sites.end(), HistorySite{site, {}});
        it->pages.push_back(e);
    }
    return days;
}

} // namespace tarnel
