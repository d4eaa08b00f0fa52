// URL filter lookups: the compiled filter and exception lists asked "URL filtered" for many URLs, through
// the index and through the linear reference.
//
//   tarnel-filter-bench --filter-ini Filter.ini --urls urls.txt
//       Lists from the "UrlFilter" and "UrlUnFilter" sections, one URL per line (scripts/filter-workload
//       writes such a pair from public ad-block lists).
//   tarnel-filter-bench [--write DIR]
//       A generated list of 50,000 entries and 100,000 URLs (optionally written to DIR as Filter.ini and
//       urls.txt).
// Both print the index, the reference (on every 100th URL: it takes ~1 ms a query), the index memory and
// whether the two answered alike on the sampled URLs (exit status 1 if not).
//
// Each query is timed alone with steady_clock; the clock's own cost (printed as clock_ns) is included.
// URLs are lowercased before timing, as the request handler does before it asks.
#include "base/Ascii.h"
#include "filter/FilterFile.h"
#include "filter/PatternList.h"
#include "filter/UrlFilterSnapshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using tarnel::PatternList;
using tarnel::UrlFilterSnapshot;

struct Lists {
    std::vector<std::string> filter, exceptions;
};

struct Result {
    size_t queries = 0, matched = 0;
    long long medianNs = 0, p99Ns = 0;
    double buildMs = 0;
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<long long>(resident) * sysconf(_SC_PAGESIZE);
}

// Times query(url) for every `step`-th URL.
template <class Query> Result timeQueries(const std::vector<std::string>& urls, size_t step, Query query) {
    std::vector<long long> ns;
    Result r;
    for (size_t i = 0; i < urls.size(); i += step) {
        const auto start = Clock::now();
        const bool hit = query(urls[i]);
        const auto end = Clock::now();
        ns.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
        r.matched += hit;
    }
    r.queries = ns.size();
    std::sort(ns.begin(), ns.end());
    if (!ns.empty()) {
        r.medianNs = ns[ns.size() / 2];
        r.p99Ns = ns[std::min(ns.size() - 1, ns.size() * 99 / 100)];
    }
    return r;
}

void print(const char* label, const Result& r) {
    std::printf("%squeries=%zu matched=%zu median_ns=%lld p99_ns=%lld build_ms=%.1f\n", label, r.queries,
                r.matched, r.medianNs, r.p99Ns, r.buildMs);
}

long long clockCost() {
    std::vector<long long> ns;
    for (int i = 0; i < 10000; ++i) {
        const auto a = Clock::now();
        const auto b = Clock::now();
        ns.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count());
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2];
}

// A list shaped like hand-kept advertisement lists: mostly host patterns, then prefixes, paths, file names
// and extensions, a few exact addresses; and a stream of page resources of which about one in eight is
// listed.
class Workload {
  public:
    explicit Workload(uint32_t seed) : rng_(seed) {}

    Lists lists(size_t entries) {
        Lists l;
        for (size_t i = 0; i < entries; ++i)
            l.filter.push_back(filterEntry(i));
        for (size_t i = 0; i < entries / 100; ++i)
            l.exceptions.push_back(exceptionEntry(i));
        return l;
    }

    std::vector<std::string> urls(size_t count) {
        std::vector<std::string> out;
        out.reserve(count);
        for (size_t i = 0; i < count; ++i)
            out.push_back(url());
        return out;
    }

  private:
    static constexpr const char* kWords[] = {
        "ads",   "banner", "click", "track", "promo", "media", "stat",   "count", "pixel", "popup", "sponsor",
        "img",   "static", "cdn",   "news",  "video", "shop",  "mail",   "game",  "sport", "money", "travel",
        "photo", "music",  "world", "cloud", "data",  "union", "market", "union", "view",  "link"};
    static constexpr const char* kTlds[] = {".com", ".net", ".cn", ".org", ".com.cn", ".info"};
    static constexpr const char* kExtensions[] = {".gif", ".jpg", ".png", ".swf",
                                                  ".js",  ".css", ".htm", ".php"};

    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    const char* word() { return kWords[below(std::size(kWords))]; }
    const char* tld() { return kTlds[below(std::size(kTlds))]; }
    const char* extension() { return kExtensions[below(std::size(kExtensions))]; }
    std::string number(size_t n) { return std::to_string(below(n)); }

    // Host names: the first 30,000 numbers are advertisement hosts, listed; the rest are ordinary sites.
    std::string adHost(size_t n) {
        return std::string(kWords[n % 11]) + std::to_string(n) + ".adnet" + kTlds[n % 6];
    }
    std::string site(size_t n) {
        return "www." + std::string(kWords[n % std::size(kWords)]) + std::to_string(n) + ".com";
    }

    std::string filterEntry(size_t i) {
        const size_t kind = below(100);
        if (kind < 45) // a whole advertisement host
            return "*://" + adHost(below(30000)) + "/*";
        if (kind < 60) // a folder of an ordinary site
            return "http://" + site(below(20000)) + "/" + word() + "/*";
        if (kind < 70) // a folder name anywhere
            return "*/" + std::string(word()) + number(5000) + "/*";
        if (kind < 80) // a file name with any folder
            return "*/" + std::string(word()) + "_" + number(3000) + extension();
        if (kind < 85) // a query parameter
            return "*?" + std::string(word()) + "id=" + number(10000) + "*";
        if (kind < 90) // a host part and a file type
            return "http://*." + std::string(word()) + number(3000) + tld() + "/*" + extension();
        if (kind < 95) // an exact address
            return "http://" + site(below(20000)) + "/" + word() + "/" + word() + number(100) + extension();
        if (i % 500 == 0) // a bare file type (rare: each blocks a lot)
            return std::string("*") + (i % 1000 ? ".swf" : ".flv");
        return "*" + std::string(word()) + number(20000) + "*";
    }

    std::string exceptionEntry(size_t) {
        if (below(2))
            return "http://" + site(below(20000)) + "/*";
        return "*/" + std::string(word()) + number(5000) + "/ok/*";
    }

    std::string path() {
        std::string p;
        for (size_t d = below(4); d > 0; --d)
            p += "/" + std::string(word()) + (below(3) ? "" : number(9000));
        return p;
    }

    std::string url() {
        const size_t kind = below(100);
        const char* scheme = below(2) ? "http://" : "https://";
        if (kind < 8) // an advertisement host, listed or not
            return scheme + adHost(below(60000)) + path() + "/" + word() + number(100) + extension();
        if (kind < 12) // a folder of an ordinary site
            return "http://" + site(below(20000)) + "/" + word() + path() + "/x" + extension();
        if (kind < 15) // a file name
            return scheme + site(below(40000)) + path() + "/" + word() + "_" + number(3000) + extension();
        if (kind < 17)
            return scheme + site(below(40000)) + "/go.php?" + word() + "id=" + number(10000) +
                   "&r=" + number(1000000);
        // ordinary page resources
        std::string u =
            scheme + (below(2) ? site(below(40000)) : "static." + std::string(word()) + number(500) + ".net");
        u += path() + "/" + word() + number(100000) + extension();
        if (below(4) == 0)
            u += "?v=" + number(100000) + "&t=" + number(1000000);
        return u;
    }

    std::mt19937 rng_;
};

Lists loadLists(const std::filesystem::path& ini) {
    tarnel::FilterLists all = tarnel::FilterFile(ini).load();
    return {std::move(all.urlFilter), std::move(all.urlUnFilter)};
}

std::vector<std::string> readUrls(const std::filesystem::path& file) {
    std::vector<std::string> urls;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        urls.push_back(tarnel::ascii::lower(line));
    }
    return urls;
}

void writeWorkload(const std::filesystem::path& dir, const Lists& lists,
                   const std::vector<std::string>& urls) {
    std::filesystem::create_directories(dir);
    std::ofstream ini(dir / "Filter.ini");
    ini << "[UrlFilter]\n";
    for (size_t i = 0; i < lists.filter.size(); ++i)
        ini << "url" << i + 1 << "=" << lists.filter[i] << "\n";
    ini << "[UrlUnFilter]\n";
    for (size_t i = 0; i < lists.exceptions.size(); ++i)
        ini << "url" << i + 1 << "=" << lists.exceptions[i] << "\n";
    std::ofstream out(dir / "urls.txt");
    for (const auto& u : urls)
        out << u << "\n";
}

// The compiled form the linear reference needs: lowercased, trimmed, exact entries apart.
struct LinearList {
    std::unordered_set<std::string> exact;
    std::vector<std::string> patterns;
    explicit LinearList(const std::vector<std::string>& entries) {
        for (const auto& e : entries) {
            std::string c = PatternList::compileUrlEntry(e);
            if (c.find('*') == std::string::npos)
                exact.insert(std::move(c));
            else
                patterns.push_back(std::move(c));
        }
    }
    bool matches(const std::string& url) const {
        if (exact.count(url))
            return true;
        for (const auto& p : patterns) {
            if (PatternList::matchesUrlRule(p, url))
                return true;
        }
        return false;
    }
};

// Builds the index, times it on every URL and the linear reference on every 100th, and checks that both
// answered alike on those. Returns the number of differences.
size_t measure(const Lists& lists, const std::vector<std::string>& urls) {
    const long long rssBefore = residentBytes();
    auto start = Clock::now();
    const UrlFilterSnapshot snapshot(lists.filter, lists.exceptions);
    const double indexBuildMs = msSince(start);
    const long long rssGrowth = residentBytes() - rssBefore;

    Result index = timeQueries(urls, 1, [&](const std::string& u) { return snapshot.filtered(u); });
    index.buildMs = indexBuildMs;

    start = Clock::now();
    const LinearList filter(lists.filter), exceptions(lists.exceptions);
    const double linearBuildMs = msSince(start);
    const size_t step = 100;
    Result reference = timeQueries(
        urls, step, [&](const std::string& u) { return filter.matches(u) && !exceptions.matches(u); });
    reference.buildMs = linearBuildMs;

    size_t differences = 0;
    for (size_t i = 0; i < urls.size(); i += step) {
        const bool fromIndex = snapshot.filtered(urls[i]);
        if (fromIndex != (filter.matches(urls[i]) && !exceptions.matches(urls[i]))) {
            if (++differences <= 5)
                std::printf("differs: index=%d %s\n", fromIndex, urls[i].c_str());
        }
    }

    std::printf("entries=%zu exceptions=%zu urls=%zu clock_ns=%lld\n", lists.filter.size(),
                lists.exceptions.size(), urls.size(), clockCost());
    print("index: ", index);
    print("reference: ", reference);
    std::printf("index_memory: counted_mb=%.1f rss_growth_mb=%.1f\n", snapshot.memoryBytes() / 1048576.0,
                rssGrowth / 1048576.0);
    std::printf("check: sampled=%zu differences=%zu speedup_median=%.0fx\n", reference.queries, differences,
                index.medianNs ? static_cast<double>(reference.medianNs) / index.medianNs : 0.0);
    return differences;
}

int runFiles(const char* iniPath, const char* urlsPath) {
    const Lists lists = loadLists(iniPath);
    const std::vector<std::string> urls = readUrls(urlsPath);
    if (lists.filter.empty() || urls.empty()) {
        std::fprintf(stderr, "no UrlFilter entries in %s or no URLs in %s\n", iniPath, urlsPath);
        return 2;
    }
    return measure(lists, urls) == 0 ? 0 : 1;
}

int runGenerated(const char* writeDir) {
    Workload workload(20240611);
    const Lists lists = workload.lists(50000);
    std::vector<std::string> urls = workload.urls(100000);
    for (auto& u : urls)
        u = tarnel::ascii::lower(u);
    if (writeDir)
        writeWorkload(writeDir, lists, urls);
    return measure(lists, urls) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* ini = nullptr;
    const char* urls = nullptr;
    const char* writeDir = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--filter-ini"))
            ini = argv[i + 1];
        else if (!std::strcmp(argv[i], "--urls"))
            urls = argv[i + 1];
        else if (!std::strcmp(argv[i], "--write"))
            writeDir = argv[i + 1];
    }
    if ((argc % 2) == 0 || (!ini != !urls)) {
        std::fprintf(stderr, "usage: %s [--filter-ini PATH --urls PATH] [--write DIR]\n", argv[0]);
        return 2;
    }
    return ini ? runFiles(ini, urls) : runGenerated(writeDir);
}
