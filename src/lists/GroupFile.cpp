/*
 * Reads and rewrites the "Group" section of one group file through a ProfileFile. parse walks n
 * upward from 0, reading the "name", "url", "state" and "download" keys until the first missing or
 * empty "url", and caps every text at kMaxTextBytes. write, append and addIfAbsent all pass
 * through file_.edit into writeEntries. writeEntries drops the section and numbers the kept
 * entries from 0 again, so an entry skipped for an empty address leaves no gap. append and
 * addIfAbsent parse the document inside that same edit, so they merge with the contents being
 * replaced.
 */
#include "lists/GroupFile.h"

#include "platform/IniDocument.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace tarnel {

namespace {

// At most `limit` bytes, never cutting a UTF-8 sequence in half.
std::string capped(std::string text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // Steps back over UTF-8 continuation bytes so the cut lands on a lead byte. For example,
    // "abc€" is 6 bytes with the € at bytes 3 to 5; with a limit of 4, text[4] is a continuation
    // byte, end stops at 3 and the result is "abc".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// Line breaks would split a value into lines of its own; a name keeps a space in their place, an
// address (pasted into a multi-line box) just loses them.
std::string storable(std::string_view text, bool keepSpace) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // NUL is dropped along with the breaks, since it could end the value early.
        if (c == '\r' || c == '\n' || c == '\0') {
            if (keepSpace)
                out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string key(std::string_view word, size_t n) {
    return std::string(word) + std::to_string(n);
}

void writeEntries(IniDocument& doc, const std::vector<GroupEntry>& entries) {
    doc.removeSection(GroupFile::kSection);
    // n counts only entries actually written, so the keys stay contiguous even when some entries
    // are skipped.
    size_t n = 0;
    for (const GroupEntry& e : entries) {
        std::string url = storable(e.url, false);
        if (url.empty())
            continue; // an empty address would end the list for every reader
        std::string name = storable(e.name, true);
        // The key is written only for the non-default value, as parse treats a missing "state" as
        // opening with the group.
        if (!e.openWithGroup)
            doc.set(GroupFile::kSection, key("state", n), "0");
        doc.set(GroupFile::kSection, key("name", n), name.empty() ? url : name);
        doc.set(GroupFile::kSection, key("url", n), url);
        if (e.downloadFlags != -1)
            doc.set(GroupFile::kSection, key("download", n),
                    std::to_string(static_cast<std::uint32_t>(e.downloadFlags)));
        ++n;
    }
}

} // namespace

bool GroupFile::exists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path(), ec);
}

GroupFile::Contents GroupFile::parse(const IniDocument& doc) {
    Contents out;
    for (size_t n = 0;; ++n) {
        auto name = doc.value(kSection, key("name", n));
        auto url = doc.value(kSection, key("url", n));
        // This end rule is shared by every reader: a name sitting at the first index with no
        // address becomes `unfinished` rather than an entry.
        if (!url || url->empty()) {
            if (name && !name->empty())
                out.unfinished = GroupEntry{capped(std::move(*name), kMaxTextBytes), {}, true, -1};
            break;
        }
        GroupEntry e;
        e.url = capped(std::move(*url), kMaxTextBytes);
        e.name = name && !name->empty() ? capped(std::move(*name), kMaxTextBytes) : e.url;
        if (auto state = doc.value(kSection, key("state", n)))
            e.openWithGroup = ProfileFile::parseInt(*state, 1) != 0;
        if (auto flags = doc.value(kSection, key("download", n)))
            e.downloadFlags = ProfileFile::parseInt(*flags, -1);
        out.entries.push_back(std::move(e));
    }
    return out;
}

GroupFile::Contents GroupFile::read() const {
    if (!exists())
        return {};
    return parse(*file_.snapshot());
}

std::vector<GroupEntry> GroupFile::membersToOpen() const {
    std::vector<GroupEntry> out = entries();
    // entries() reads the file again, so the result reflects the file as it is now.
    std::erase_if(out, [](const GroupEntry& e) { return !e.openWithGroup; });
    return out;
}

bool GroupFile::write(const std::vector<GroupEntry>& entries) {
    return file_.edit([&](IniDocument& doc) {
        writeEntries(doc, entries);
        return true;
    });
}

bool GroupFile::append(const std::vector<GroupEntry>& entries) {
    return file_.edit([&](IniDocument& doc) {
        // Parsing the document under edit, not a separate read, puts the new entries after what
        // the file holds at this moment.
        std::vector<GroupEntry> all = parse(doc).entries;
        all.insert(all.end(), entries.begin(), entries.end());
        writeEntries(doc, all);
        return true;
    });
}

GroupFile::AddResult GroupFile::addIfAbsent(const GroupEntry& entry) {
    bool present = false;
    const bool written = file_.edit([&](IniDocument& doc) {
        std::vector<GroupEntry> all = parse(doc).entries;
        // The entry is normalised the same way writeEntries would store it, so the comparison
        // matches stored form; openWithGroup takes no part in the match.
        GroupEntry stored{storable(entry.name, true), storable(entry.url, false), entry.openWithGroup,
                          entry.downloadFlags};
        if (stored.name.empty())
            stored.name = stored.url;
        present = std::any_of(all.begin(), all.end(), [&](const GroupEntry& e) {
            return e.name == stored.name && e.url == stored.url && e.downloadFlags == stored.downloadFlags;
        });
        // An empty address is refused here too, and it reaches the caller as Failed through edit's
        // result.
        if (present || stored.url.empty())
            return false;
        all.push_back(std::move(stored));
        writeEntries(doc, all);
        return true;
    });
    // This check comes first because the lambda returns false for duplicates as well, which would
    // otherwise read as Failed.
    if (present)
        return AddResult::AlreadyPresent;
    return written ? AddResult::Added : AddResult::Failed;
}

} // namespace tarnel
