/*
 * Lists favorites folders on disk and does the file work on their entries. ListFolder splits a
 * folder's entries into folders, Internet shortcuts and shell links. It places the ones a stored
 * MenuOrderEntry list names first and the rest after; EntryFor builds such entries back from
 * items. ReadShortcut, ShortcutText and WriteShortcut turn ".url" files into InternetShortcut
 * values and back, and ResolveItem picks what an item opens. The name helpers prepare and check
 * names for Rename, MakeFolder and MoveInto, which use a no-replace rename or an existence check
 * before creating anything.
 */
#include "lists/FavoritesFolder.h"

#include "base/UrlUtil.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <system_error>

namespace tarnel {

namespace fs = std::filesystem;

namespace {

// The tail is compared as given, so it must already be in folded form; only the last tail.size()
// bytes of text are folded.
bool endsWithFolded(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && IniDocument::fold(text.substr(text.size() - tail.size())) == tail;
}

bool isHiddenName(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

// Case folding for the link order: ASCII letters only, like the rest of the program's names.
std::string folded(const std::string& s) {
    return IniDocument::fold(s);
}

// Gives the byte count of a UTF-8 sequence from its lead byte. Continuation bytes and invalid
// leads count as 1, so a loop stepping by this value always advances.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// With RENAME_NOREPLACE, renameat2 fails with EEXIST instead of overwriting, so an entry that
// appears after an earlier existence check is still never replaced. Relative paths resolve against
// the working directory.
favorites::FileResult renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return favorites::FileResult::Done;
    return errno == EEXIST ? favorites::FileResult::Exists : favorites::FileResult::Failed;
}

} // namespace

// A Shortcut loses its last four bytes, whatever they are; for names from ListFolder these are
// ".url" in any case. A Link loses them only when they are exactly ".lnk", so a symbolic link
// named "Notes" keeps its whole name.
std::string FavoriteItem::label() const {
    if (kind == Kind::Shortcut && fileName.size() > 4)
        return fileName.substr(0, fileName.size() - 4);
    if (kind == Kind::Link && fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".lnk") == 0)
        return fileName.substr(0, fileName.size() - 4);
    return fileName;
}

namespace favorites {

std::vector<FavoriteItem>
ListFolder(const fs::path& folder, const std::optional<std::vector<MenuOrderEntry>>& order, bool showHidden) {
    std::vector<FavoriteItem> folders, links;
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // An unreadable folder ends the loop at the first error and lists what was read so far,
    // possibly nothing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // The file system's order is arbitrary: enumerate by name so every listing agrees.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& e : entries) {
        const std::string name = e.path().filename().string();
        std::error_code sec;
        // Errors from the status queries are ignored. An entry whose type cannot be read is
        // neither a folder nor a regular file, so it is dropped.
        const bool symlink = e.is_symlink(sec);
        // A symbolic link stands in for a shell shortcut, whatever it points at (no loops through folders).
        if (!symlink && e.is_directory(sec)) {
            if (!isHiddenName(name) || showHidden)
                folders.push_back({FavoriteItem::Kind::Folder, name, e.path()});
            continue;
        }
        // Hidden files and links are always left out; only hidden folders can be shown.
        if (isHiddenName(name))
            continue;
        // The ".lnk" test is case-sensitive while ".url" is matched case-folded. A symbolic link
        // counts as a Link even when it points at a folder.
        if (symlink ||
            (e.is_regular_file(sec) && name.size() > 4 && name.compare(name.size() - 4, 4, ".lnk") == 0))
            links.push_back({FavoriteItem::Kind::Link, name, e.path()});
        else if (e.is_regular_file(sec) && endsWithFolded(name, ".url"))
            links.push_back({FavoriteItem::Kind::Shortcut, name, e.path()});
    }
    std::vector<FavoriteItem> out;
    if (order) {
        std::vector<const MenuOrderEntry*> byIndex;
        for (const auto& e : *order)
            byIndex.push_back(&e);
        std::stable_sort(
            byIndex.begin(), byIndex.end(),
            [](const MenuOrderEntry* a, const MenuOrderEntry* b) { return a->index < b->index; });
        // Moves the first item whose folded name matches out of the pool. A name listed twice in
        // the order is therefore placed once, and a name with nothing on disk places nothing.
        auto take = [&](std::vector<FavoriteItem>& from, const std::string& name) {
            auto it = std::find_if(from.begin(), from.end(),
                                   [&](const FavoriteItem& f) { return folded(f.fileName) == folded(name); });
            if (it == from.end())
                return false;
            out.push_back(std::move(*it));
            from.erase(it);
            return true;
        };
        for (const MenuOrderEntry* e : byIndex) {
            const unsigned a = e->attributes;
            bool found = false;
            // Attribute 0x20 looks among links only, 0x10 or 0x14 among folders only, and 0 among
            // links and then folders. Any other value places nothing, and the item falls to the
            // sorted tail.
            if (a == 0x20 || a == 0)
                found = take(links, e->longName);
            if (!found && (a == 0x10 || a == 0x14 || a == 0))
                take(folders, e->longName);
        }
    }
    // Whatever the order did not claim follows: folders by case-sensitive byte order, then links
    // by folded name; stable sorting keeps ties in directory-name order.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const FavoriteItem& a, const FavoriteItem& b) { return a.fileName < b.fileName; });
    std::stable_sort(links.begin(), links.end(), [](const FavoriteItem& a, const FavoriteItem& b) {
        return folded(a.fileName) < folded(b.fileName);
    });
    for (auto& f : folders)
        out.push_back(std::move(f));
    for (auto& l : links)
        out.push_back(std::move(l));
    return out;
}

std::optional<InternetShortcut> ReadShortcut(const fs::path& file) {
    bool ok = false;
    const std::string bytes = readWholeFile(file, &ok);
    if (!ok)
        return std::nullopt;
    const IniDocument doc = IniDocument::parse(bytes);
    InternetShortcut s;
    s.url = doc.value("InternetShortcut", "URL").value_or(std::string());
    // Longer addresses are cut to kMaxUrlBytes (2047 bytes); a missing URL key gives an empty
    // address.
    if (s.url.size() > kMaxUrlBytes)
        s.url.resize(kMaxUrlBytes);
    s.property = ProfileFile::parseInt(doc.value("InternetShortcut", "Property").value_or(""), -1);
    s.autoRunCmd = ProfileFile::parseInt(doc.value("InternetShortcut", "AutoRunCmd").value_or(""), 0);
    return s;
}

std::optional<std::string> ShortcutText(const InternetShortcut& s) {
    if (s.url.empty() || s.url.size() > kMaxUrlBytes || !ProfileFile::isStorable(s.url))
        return std::nullopt;
    // Lines end in CR LF. Property and AutoRunCmd are written only when they differ from their
    // defaults, -1 and 0.
    std::string text = "[InternetShortcut]\r\nURL=" + s.url + "\r\n";
    if (s.property != -1)
        text += "Property=" + std::to_string(static_cast<unsigned>(s.property)) + "\r\n";
    if (s.autoRunCmd != 0)
        text += "AutoRunCmd=" + std::to_string(s.autoRunCmd) + "\r\n";
    return text;
}

bool WriteShortcut(const fs::path& file, const InternetShortcut& s, bool replace) {
    const std::optional<std::string> text = ShortcutText(s);
    if (!text)
        return false;
    // Without replace, createFileAtomic must report a new file, so an existing file yields false.
    if (replace)
        return writeFileAtomic(file, *text);
    return createFileAtomic(file, *text) == NewFile::Created;
}

InternetShortcut ResolveItem(const FavoriteItem& item) {
    if (item.kind == FavoriteItem::Kind::Shortcut)
        return ReadShortcut(item.path).value_or(InternetShortcut{});
    std::error_code ec;
    if (fs::is_symlink(item.path, ec)) {
        fs::path target = fs::read_symlink(item.path, ec);
        if (!ec && !target.empty()) {
            if (target.is_relative())
                target = item.path.parent_path() / target;
            // An empty target never becomes a network path; a target is always a local file.
            return {"file://" + target.lexically_normal().string(), -1, 0};
        }
    }
    // This is reached by a ".lnk" file that is not a symbolic link, or by a link whose target
    // cannot be read.
    return {std::string(url::kAboutBlank), -1, 0};
}

std::string TruncateMenuText(std::string_view text, int menuSize) {
    if (menuSize <= 0)
        return std::string(text);
    // cut remembers the byte offset of the first character that would overflow menuSize. width
    // keeps counting so the code learns whether the whole text fits.
    std::size_t width = 0, cut = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        // min keeps a sequence that is cut short at the end of the text from stepping past it.
        const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::size_t w = n == 1 ? 1 : 2;
        if (width + w > static_cast<std::size_t>(menuSize) && cut == std::string_view::npos)
            cut = i;
        width += w;
        i += n;
    }
    // With menuSize 4, "abcdef" counts 1 per letter, cut is set at offset 4, and the total of 6
    // exceeds 4, giving "abcd...". With menuSize 3, "a", a three-byte character and "b" count 1, 2
    // and 1, cut falls at offset 4, and the result is "a", that character, then "...".
    if (width <= static_cast<std::size_t>(menuSize))
        return std::string(text);
    return std::string(text.substr(0, cut)) + "...";
}

std::string SanitizeName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || c == '\r' || c == '\n')
            c = '_';
    return out;
}

std::string ProposeName(std::string_view title) {
    std::string_view name = title;
    // For an address, the search for the last slash or backslash starts one byte before the end,
    // so a trailing separator is passed over. A title ending in "/dir/page.html" gives
    // "page.html", while one ending in "/dir/" gives "dir/", sanitized to "dir_".
    if (LooksLikeUrl(name, false) && name.size() > 2) {
        const std::size_t last = name.find_last_of("/\\", name.size() - 2);
        if (last != std::string_view::npos && last >= 1)
            name = name.substr(last + 1);
    }
    return SanitizeName(name);
}

bool IsAcceptableName(std::string_view name) {
    // Unlike SanitizeName, this rejects instead of replacing, and it does not check ':', '*' or
    // the other characters SanitizeName replaces.
    if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F;
    });
}

std::string RelativeKey(const fs::path& root, const fs::path& folder) {
    // Root /fav and folder /fav/News/Tech give "News\Tech"; the root itself gives "." and so an
    // empty key.
    const fs::path rel = folder.lexically_normal().lexically_relative(root.lexically_normal());
    std::string key;
    for (const fs::path& piece : rel) {
        const std::string p = piece.string();
        if (p.empty() || p == ".")
            continue;
        if (!key.empty())
            key += '\\';
        key += p;
    }
    return key;
}

fs::path FindLinksFolder(const fs::path& root) {
    std::error_code ec;
    // The names are tried in the order shown. A symbolic link to a folder under one of them is
    // skipped.
    for (const char* name : {"链接", "Links", "links"})
        if (fs::is_directory(root / name, ec) && !fs::is_symlink(root / name, ec))
            return root / name;
    return {};
}

MenuOrderEntry EntryFor(const FavoriteItem& item, int index) {
    MenuOrderEntry e;
    e.index = index;
    e.type = item.isFolder() ? MenuOrderEntry::kFolderType : MenuOrderEntry::kFileType;
    e.attributes = item.isFolder() ? MenuOrderEntry::kFolderAttribute : MenuOrderEntry::kArchiveAttribute;
    e.longName = item.fileName;
    std::error_code ec;
    if (!item.isFolder()) {
        const auto size = fs::file_size(item.path, ec);
        // Sizes above 32 bits are cut by the cast. A size that cannot be read, and every folder,
        // keep the default fileSize.
        e.fileSize = ec ? 0 : static_cast<std::uint32_t>(size);
    }
    const auto when = fs::last_write_time(item.path, ec);
    if (!ec) {
        const auto sys = std::chrono::file_clock::to_sys(when);
        const std::time_t t = std::chrono::system_clock::to_time_t(sys);
        std::tm tm{};
        // The date and time are packed in the two-second DOS form, which starts at tm_year 80.
        // Earlier times, and a time that cannot be read, leave both fields at their defaults. For
        // tm_year 124, tm_mon 2, tm_mday 15 at 13:45:30, date is (44<<9)|(3<<5)|15 = 22639 and
        // time is (13<<11)|(45<<5)|15 = 28079.
        if (localtime_r(&t, &tm) && tm.tm_year >= 80) {
            e.date =
                static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
            e.time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
        }
    }
    return e;
}

FileResult MoveInto(const fs::path& item, const fs::path& folder, bool copy) {
    std::error_code ec;
    const fs::path name = item.filename();
    // A path ending in a separator has an empty filename and fails here.
    if (name.empty() || !fs::is_directory(folder, ec))
        return FileResult::Failed;
    const bool isFolder = fs::is_directory(item, ec) && !fs::is_symlink(item, ec);
    if (isFolder) {
        // Never into itself or anything below it.
        const fs::path from = fs::weakly_canonical(item, ec);
        const fs::path to = fs::weakly_canonical(folder, ec);
        auto f = from.begin(), t = to.begin();
        for (; f != from.end() && t != to.end() && *f == *t; ++f, ++t) {
        }
        if (f == from.end())
            return FileResult::Refused;
        if (copy)
            return FileResult::Refused; // folders are always moved
    }
    const fs::path target = folder / name;
    // symlink_status makes a dangling link at the target count as existing.
    if (fs::exists(fs::symlink_status(target, ec)))
        return FileResult::Exists;
    if (!copy)
        return renameNoReplace(item, target);
    // A symbolic link is copied as a link, not as what it points at.
    if (fs::is_symlink(item, ec)) {
        fs::copy_symlink(item, target, ec);
        return ec ? (ec == std::errc::file_exists ? FileResult::Exists : FileResult::Failed)
                  : FileResult::Done;
    }
    // A regular file is copied by reading it whole and creating the target atomically, which again
    // refuses an existing file.
    bool ok = false;
    const std::string bytes = readWholeFile(item, &ok);
    if (!ok)
        return FileResult::Failed;
    switch (createFileAtomic(target, bytes)) {
    case NewFile::Created:
        return FileResult::Done;
    case NewFile::Exists:
        return FileResult::Exists;
    case NewFile::Failed:
        break;
    }
    return FileResult::Failed;
}

FileResult Rename(const fs::path& item, const std::string& newFileName) {
    if (!IsAcceptableName(newFileName))
        return FileResult::Refused;
    // The new name stays in the item's own folder.
    return renameNoReplace(item, item.parent_path() / newFileName);
}

FileResult MakeFolder(const fs::path& parent, const std::string& name) {
    if (!IsAcceptableName(name))
        return FileResult::Refused;
    std::error_code ec;
    const fs::path p = parent / name;
    // If the directory appears between this check and create_directory, create_directory returns
    // false, which is reported as Failed.
    if (fs::exists(fs::symlink_status(p, ec)))
        return FileResult::Exists;
    return fs::create_directory(p, ec) ? FileResult::Done : FileResult::Failed;
}

} // namespace favorites
} // namespace tarnel
