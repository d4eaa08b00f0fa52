#pragma once
#include "base/TabIcon.h"
#include "frame/PageWindowHost.h"
#include "frame/UndoCloseRing.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The page lists kept across runs, in the User folder: the pages open at the last exit ("LastVisit.ini"),
// a periodic copy of the pages open now ("Visiting.ini", written only) and the recently closed pages
// ("LastClose.ini", which feeds the closed-pages ring). Entry n is "name" + n, "url" + n and, for the open
// pages, "state" + n (the tab's state icon). Every reader ends a list at the first n without a "url", and
// every writer gives an untitled page its address as name, so one untitled page never cuts a list short.
// Each file is rewritten whole in one atomic replacement.
namespace pagelist {
inline constexpr std::string_view kLastVisitFile = "LastVisit.ini";
inline constexpr std::string_view kVisitingFile = "Visiting.ini";
inline constexpr std::string_view kLastCloseFile = "LastClose.ini";
inline constexpr std::string_view kOpenSection = "LastVisit"; // in both LastVisit.ini and Visiting.ini
inline constexpr std::string_view kClosedSection = "LastClose";
} // namespace pagelist

// One tab as the frame sees it, in tab order.
struct PageListEntry {
    std::string url;
    std::string title;          // the fixed title when one is set, else the page title
    int icon = tabicon::kPlain; // the tab's image index
    bool closing = false;       // the page is being closed
    PageId page = kNoPage;      // the frame's page (zero for pages read from a file)
    bool active = false;        // the page in front (stored as the section's "active" entry number)

    bool locked() const { return icon == tabicon::kLocked; }
};

// Writes the pages worth restoring: not closing, and with an address other than "about:blank". Only the
// state icons (0 to 10) are stored; a site icon's number means nothing in the next run. The number of the
// active page's entry goes to "active", so a restore brings that page to the front again.
bool SavePageList(const std::filesystem::path& file, const std::vector<PageListEntry>& tabs);
// The pages of such a file in file order; a missing "state" reads as the plain icon.
std::vector<PageListEntry> LoadPageList(const std::filesystem::path& file);
// The filter of SavePageList, for showing the pages open now.
bool IsPageWorthListing(const PageListEntry& tab);

// "LastClose.ini" from the ring, oldest entry first. Entries without an address are left out.
bool SaveClosedPages(const std::filesystem::path& file, const UndoCloseRing& ring);
// The entries of "LastClose.ini", oldest first.
std::vector<ClosedPage> ReadClosedPages(const std::filesystem::path& file);
// Adds the file's entries to the ring as closes, oldest first, so a long file leaves its newest 23.
void LoadClosedPages(const std::filesystem::path& file, UndoCloseRing& ring);
// At exit: writes the ring, or, when the closed-pages list is cleaned at exit, empties the ring and the
// file.
bool SaveClosedPagesAtExit(const std::filesystem::path& file, UndoCloseRing& ring, bool cleanAfter);

// The ring's entries, oldest first.
std::vector<ClosedPage> ClosedPagesOf(const UndoCloseRing& ring);
// Replaces the ring's entries by a list shown newest first (the top row becomes the newest entry).
void ReplaceClosedPages(UndoCloseRing& ring, const std::vector<ClosedPage>& newestFirst);

} // namespace tarnel
