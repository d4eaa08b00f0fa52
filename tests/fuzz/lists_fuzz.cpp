// Group files and page lists: the input is the file. Whatever it holds, the lists read from it keep their
// rules, and written back they read the same, as far as the format can hold each text as it is.
#include "FuzzSupport.h"
#include "base/TabIcon.h"
#include "lists/GroupFile.h"
#include "lists/PageLists.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace tarnel;
using fuzz::check;

namespace {

// Written files go to memory when the system has a RAM folder: a run writes thousands of them a second.
// The folder goes when the run ends.
class WorkFolder {
  public:
    WorkFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        path_ = base / ("tarnel-fuzz-lists-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~WorkFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

const WorkFolder& workFolder() {
    static const WorkFolder folder;
    return folder;
}

// A value the file holds as it is: no line break or NUL, no blanks at the ends (the reader trims them) and
// no pair of quotes around it (the reader takes one off).
bool holdsAsIs(std::string_view v) {
    if (v.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return false;
    if (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t'))
        return false;
    return !(v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front());
}

void checkGroup(std::string_view text) {
    const IniDocument doc = IniDocument::parse(text);
    const GroupFile::Contents read = GroupFile::parse(doc);
    bool asIs = true;
    for (const GroupEntry& e : read.entries) {
        check(!e.url.empty() && !e.name.empty(), "a member has an address and a name", e.url);
        check(e.url.size() <= GroupFile::kMaxTextBytes && e.name.size() <= GroupFile::kMaxTextBytes,
              "member texts are capped", e.url);
        asIs = asIs && holdsAsIs(e.url) && holdsAsIs(e.name);
    }

    // Written over the same file, the members read back as they were.
    const std::filesystem::path path = workFolder() / "group.cgp";
    check(writeFileAtomic(path, text), "the group file is written", {});
    GroupFile file(path);
    check(file.read().entries == read.entries, "a group file reads the same from disk", text);
    check(file.write(read.entries), "a group is written", {});
    const std::vector<GroupEntry> back = file.entries();
    if (asIs)
        check(back == read.entries, "a written group reads back the same", text);
    else
        check(back.size() <= read.entries.size(), "a written group gains no members", text);
}

void checkOpenPages(const std::filesystem::path& path, std::string_view text) {
    const std::vector<PageListEntry> pages = LoadPageList(path);
    bool asIs = true;
    std::vector<PageListEntry> kept;
    for (const PageListEntry& p : pages) {
        check(!p.url.empty(), "a listed page has an address", text);
        check(p.icon == tabicon::kPlain || (p.icon >= 0 && p.icon < tabicon::kFirstSiteIcon),
              "a listed page has a state icon or none", text);
        if (IsPageWorthListing(p)) {
            kept.push_back(p);
            asIs = asIs && holdsAsIs(p.url) && holdsAsIs(p.title);
        }
    }
    check(std::count_if(pages.begin(), pages.end(), [](const PageListEntry& p) { return p.active; }) <= 1,
          "at most one page is in front", text);

    check(SavePageList(path, pages), "a page list is saved", {});
    const std::vector<PageListEntry> back = LoadPageList(path);
    check(asIs ? back.size() == kept.size() : back.size() <= kept.size(),
          "a saved page list keeps the pages worth listing", text);
    for (size_t i = 0; asIs && i < kept.size(); ++i) {
        check(back[i].url == kept[i].url && back[i].title == kept[i].title && back[i].icon == kept[i].icon &&
                  back[i].active == kept[i].active,
              "a saved page list reads back the same", text);
    }
}

void checkClosedPages(const std::filesystem::path& path, std::string_view text) {
    const std::vector<ClosedPage> pages = ReadClosedPages(path);
    UndoCloseRing ring;
    LoadClosedPages(path, ring);
    check(SaveClosedPages(path, ring), "the closed pages are saved", {});
    const std::vector<ClosedPage> back = ReadClosedPages(path);
    // The ring keeps the newest entries.
    const size_t kept = std::min<size_t>(pages.size(), UndoCloseRing::kSlots - 1);
    const auto newest = pages.end() - static_cast<std::ptrdiff_t>(kept);
    if (!std::all_of(newest, pages.end(),
                     [](const ClosedPage& p) { return holdsAsIs(p.url) && holdsAsIs(p.title); })) {
        check(back.size() <= kept, "saved closed pages gain none", text);
        return;
    }
    check(back.size() == kept, "saved closed pages keep the ring's entries", text);
    for (size_t i = 0; i < kept; ++i)
        check(back[i].url == newest[i].url && back[i].title == newest[i].title,
              "a closed page reads back the same", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput)
        return 0;
    const std::string_view text = fuzz::textOf(data, size);
    checkGroup(text);
    const std::filesystem::path pages = workFolder() / "pages.ini";
    check(writeFileAtomic(pages, text), "the page list is written", {});
    checkOpenPages(pages, text);
    check(writeFileAtomic(pages, text), "the page list is written", {});
    checkClosedPages(pages, text);
    return 0;
}
