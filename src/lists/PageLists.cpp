/*
 * Saves and loads the open pages and the recently closed pages as numbered keys in profile files.
 * Both lists go through writeEntry and readEntries, so they share one format: nameN, urlN, an
 * optional stateN and, for open pages, an "active" key. Reading stops at the first index without a
 * non-empty url, so saving numbers entries without gaps after skipping the ones it will not store.
 */
#include "lists/PageLists.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace tarnel {

namespace {

std::string key(std::string_view word, size_t n) {
    // key("url", 3) gives "url3".
    return std::string(word) + std::to_string(n);
}

bool hasLineBreak(std::string_view text) {
    // The view is built with length 3 so the zero byte is searched for too. A plain "\r\n\0"
    // literal would end at that byte.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A page title may hold line breaks; the list keeps it on one line.
std::string oneLine(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return out;
}

bool isBlankPage(std::string_view address) {
    return ascii::equalsNoCase(address, url::kAboutBlank);
}

struct NamedUrl {
    std::string name;
    std::string url;
    std::optional<std::string> state;
    bool active = false;
};

// The one end-of-list rule of these files: the first n without a usable "url".
std::vector<NamedUrl> readEntries(const std::filesystem::path& file, std::string_view section) {
    std::vector<NamedUrl> out;
    std::error_code ec;
    // A missing file gives an empty list without the file being opened.
    if (!std::filesystem::exists(file, ec))
        return out;
    auto doc = ProfileFile(file).snapshot();
    const std::optional<std::string> active = doc->value(section, "active");
    // A missing "active" key, or one that parseInt turns into -1, marks no entry.
    const int activeEntry = active ? ProfileFile::parseInt(*active, -1) : -1;
    for (size_t n = 0;; ++n) {
        auto url = doc->value(section, key("url", n));
        if (!url || url->empty())
            break;
        auto name = doc->value(section, key("name", n));
        NamedUrl e;
        // A missing or empty name falls back to the address, the same rule writeEntry follows.
        e.name = name && !name->empty() ? std::move(*name) : *url;
        e.url = std::move(*url);
        e.state = doc->value(section, key("state", n));
        e.active = activeEntry >= 0 && static_cast<size_t>(activeEntry) == n;
        out.push_back(std::move(e));
    }
    return out;
}

void writeEntry(IniDocument& doc, std::string_view section, size_t n, std::string_view title,
                std::string_view url) {
    const std::string name = oneLine(title);
    doc.set(section, key("name", n), name.empty() ? url : std::string_view(name));
    doc.set(section, key("url", n), url);
}

} // namespace

bool IsPageWorthListing(const PageListEntry& tab) {
    return !tab.closing && !tab.url.empty() && !isBlankPage(tab.url) && !hasLineBreak(tab.url);
}

bool SavePageList(const std::filesystem::path& file, const std::vector<PageListEntry>& tabs) {
    return ProfileFile(file).edit([&](IniDocument& doc) {
        doc.removeSection(pagelist::kOpenSection);
        size_t n = 0;
        for (const PageListEntry& tab : tabs) {
            if (!IsPageWorthListing(tab))
                continue;
            // Only icons below kFirstSiteIcon are stored as stateN. Other icons leave no state
            // key, so loading sets no icon from the file.
            if (tab.icon >= 0 && tab.icon < tabicon::kFirstSiteIcon)
                doc.set(pagelist::kOpenSection, key("state", n), std::to_string(tab.icon));
            writeEntry(doc, pagelist::kOpenSection, n, tab.title, tab.url);
            // n counts only saved pages, so "active" gives the position in the saved list, not in
            // tabs.
            if (tab.active)
                doc.set(pagelist::kOpenSection, "active", std::to_string(n));
            ++n;
        }
        return true;
    });
}

std::vector<PageListEntry> LoadPageList(const std::filesystem::path& file) {
    std::vector<PageListEntry> out;
    for (NamedUrl& e : readEntries(file, pagelist::kOpenSection)) {
        PageListEntry page;
        page.url = std::move(e.url);
        page.title = std::move(e.name);
        page.active = e.active;
        if (e.state) {
            // A state that does not parse falls back to kPlain. The icon is used only if it lies
            // in the same range that saving allows.
            const int icon = ProfileFile::parseInt(*e.state, tabicon::kPlain);
            if (icon >= 0 && icon < tabicon::kFirstSiteIcon)
                page.icon = icon;
        }
        out.push_back(std::move(page));
    }
    return out;
}

std::vector<ClosedPage> ClosedPagesOf(const UndoCloseRing& ring) {
    std::vector<ClosedPage> out;
    for (const auto& e : ring.entries())
        out.push_back({e.url, e.title});
    // The ring's entries are reversed here. ReplaceClosedPages pushes a newest-first list in
    // reverse, so ClosedPagesOf hands out the order that ReplaceClosedPages expects.
    std::reverse(out.begin(), out.end());
    return out;
}

bool SaveClosedPages(const std::filesystem::path& file, const UndoCloseRing& ring) {
    const std::vector<ClosedPage> pages = ClosedPagesOf(ring);
    return ProfileFile(file).edit([&](IniDocument& doc) {
        doc.removeSection(pagelist::kClosedSection);
        size_t n = 0;
        for (const ClosedPage& page : pages) {
            if (page.url.empty() || hasLineBreak(page.url))
                continue;
            writeEntry(doc, pagelist::kClosedSection, n++, page.title, page.url);
        }
        return true;
    });
}

std::vector<ClosedPage> ReadClosedPages(const std::filesystem::path& file) {
    std::vector<ClosedPage> out;
    for (NamedUrl& e : readEntries(file, pagelist::kClosedSection))
        out.push_back({std::move(e.url), std::move(e.name)});
    return out;
}

void LoadClosedPages(const std::filesystem::path& file, UndoCloseRing& ring) {
    for (ClosedPage& page : ReadClosedPages(file))
        ring.push(std::move(page.url), std::move(page.title));
}

bool SaveClosedPagesAtExit(const std::filesystem::path& file, UndoCloseRing& ring, bool cleanAfter) {
    // Clearing first means the save still empties the section in the file.
    if (cleanAfter)
        ring.clear();
    return SaveClosedPages(file, ring);
}

void ReplaceClosedPages(UndoCloseRing& ring, const std::vector<ClosedPage>& newestFirst) {
    ring.clear();
    // Walking from the back pushes the oldest page first.
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
        ring.push(it->url, it->title);
}

} // namespace tarnel
