/*
 * Reads and writes the bookmarks HTML file that browsers share, and moves its contents between
 * that tree and the favorites folder on disk. parse scans tags in order with a stack of the child
 * lists being filled: an H3 heading waits for the next DL to open its children, A elements become
 * links, and /DL closes a level. write renders nodes back as nested DL lists. fromFolder walks the
 * favorites in display order, while toFolder creates folders and .url shortcuts under cleaned-up,
 * unused names and counts the results.
 */
#include "lists/BookmarksHtml.h"

#include "base/Utf8.h"

#include "lists/FavoritesFolder.h"
#include "lists/FavoritesOrder.h"
#include "platform/IniDocument.h"

#include <algorithm>
#include <system_error>

namespace tarnel {

namespace fs = std::filesystem;

namespace {

// Decodes amp, lt, gt, quot, apos and nbsp, plus numeric forms such as "&#233;" or "&#xE9;", into
// UTF-8. Any other entity keeps its '&' literally, and scanning goes on with the next character.
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out.push_back(s[i]);
            continue;
        }
        const std::size_t semi = s.find(';', i);
        // A ';' more than 10 characters away limits an entity name to 9 characters; a longer run
        // is taken as plain text.
        if (semi == std::string_view::npos || semi - i > 10) {
            out.push_back('&');
            continue;
        }
        const std::string_view name = s.substr(i + 1, semi - i - 1);
        if (name == "amp")
            out.push_back('&');
        else if (name == "lt")
            out.push_back('<');
        else if (name == "gt")
            out.push_back('>');
        else if (name == "quot")
            out.push_back('"');
        else if (name == "apos")
            out.push_back('\'');
        else if (name == "nbsp")
            out.push_back(' ');
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits(name.substr(hex ? 2 : 1));
            // Capping the digits at 8 keeps stoul within range: 8 hex digits fit in 32 bits.
            if (digits.empty() || digits.size() > 8 ||
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                    std::string::npos) {
                out.push_back('&');
                continue;
            }
            utf8::append(out, static_cast<std::uint32_t>(
                                  std::min(std::stoul(digits, nullptr, hex ? 16 : 10), 0x110000ul)));
        } else {
            out.push_back('&');
            continue;
        }
        // Moves to the ';', and the loop's ++i then steps past it.
        i = semi;
    }
    return out;
}

// Escapes the characters that matter in element text and in double-quoted attributes. Apostrophes
// pass through because write always quotes HREF with '"'.
std::string encode(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string lower(std::string_view s) {
    return IniDocument::fold(s);
}

// The value of one attribute inside a start tag's text, decoded.
std::string attribute(std::string_view tag, std::string_view name) {
    // The search runs on the folded copy so that "HREF" and "href" both match, while values are
    // cut from the original tag at the same positions to keep their case.
    const std::string low = lower(tag);
    std::size_t at = 0;
    while ((at = low.find(name, at)) != std::string::npos) {
        // A hit counts only when whitespace comes before it and '=' follows, so "data-href=" is
        // passed over. Position 0 never counts, because tag text starts with the element name.
        const bool startsWord = at > 0 && (low[at - 1] == ' ' || low[at - 1] == '\t' || low[at - 1] == '\n' ||
                                           low[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < low.size() && (low[p] == ' ' || low[p] == '\t'))
            ++p;
        if (!startsWord || p >= low.size() || low[p] != '=') {
            at += name.size();
            continue;
        }
        ++p;
        while (p < low.size() && (low[p] == ' ' || low[p] == '\t'))
            ++p;
        if (p >= tag.size())
            return {};
        const char q = tag[p];
        std::size_t end;
        // A quoted value runs to the matching quote, or to the tag's end if the quote is never
        // closed. An unquoted value stops at whitespace or '>'. For example, 'HREF = "a&amp;b"'
        // yields "a&b".
        if (q == '"' || q == '\'') {
            end = tag.find(q, p + 1);
            return decodeEntities(
                tag.substr(p + 1, (end == std::string_view::npos ? tag.size() : end) - p - 1));
        }
        end = tag.find_first_of(" \t\r\n>", p);
        return decodeEntities(tag.substr(p, (end == std::string_view::npos ? tag.size() : end) - p));
    }
    return {};
}

std::string trimmed(std::string s) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && blank(static_cast<unsigned char>(s[b])))
        ++b;
    return s.substr(b);
}

// Each level is indented four spaces more than the one around it. A folder writes its H3 heading
// and then its children's DL at depth+1, the same layout parse reads back.
void writeNodes(std::string& out, const std::vector<BookmarkNode>& nodes, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    out += indent + "<DL><p>\n";
    for (const BookmarkNode& n : nodes) {
        if (n.folder) {
            out += indent + "    <DT><H3>" + encode(n.title) + "</H3>\n";
            writeNodes(out, n.children, depth + 1);
        } else {
            out += indent + "    <DT><A HREF=\"" + encode(n.url) + "\">" + encode(n.title) + "</A>\n";
        }
    }
    out += indent + "</DL><p>\n";
}

// A name not yet taken in folder: name, "name (2)", "name (3)", ...
std::string freeName(const fs::path& folder, const std::string& base, const std::string& ext) {
    std::error_code ec;
    // Gives up after 999 names and returns an empty string, which callers treat as failure. Using
    // symlink_status makes a dangling link count as a taken name.
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base + ext : base + " (" + std::to_string(n) + ")" + ext;
        if (!fs::exists(fs::symlink_status(folder / name, ec)))
            return name;
    }
    return {};
}

// Turns a title into a file name: sanitised, trimmed, cut to at most 200 bytes, and replaced by
// fallback when nothing is left.
std::string fileBase(const std::string& title, const std::string& fallback) {
    std::string name = trimmed(favorites::SanitizeName(title));
    // A control character or a leading dot (a hidden file) has no place in a favorite's name.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    while (!name.empty() && name.front() == '.')
        name.erase(0, 1);
    if (name.size() > 200) {
        std::size_t cut = 200;
        // Backs off over continuation bytes (10xxxxxx) so the cut lands at the start of a
        // character. If byte 200 is the second byte of a two-byte character, cut becomes 199 and
        // that character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name.empty() ? fallback : name;
}

// Works through nodes recursively, counting each folder it creates and each link it writes. A link
// rejected by ShortcutText, or one that cannot be named or written, counts as skipped. A folder
// that cannot be created is dropped together with its children, without being counted.
void importInto(const std::vector<BookmarkNode>& nodes, const fs::path& folder,
                BookmarksHtml::ImportCount& count) {
    std::error_code ec;
    for (const BookmarkNode& n : nodes) {
        if (n.folder) {
            const std::string name = fileBase(n.title, "_");
            fs::path sub = folder / name;
            // An existing real directory of that name is reused and merged into, without counting
            // it. A file or symlink of that name forces a fresh name such as "News (2)".
            if (!fs::is_directory(sub, ec) || fs::is_symlink(sub, ec)) {
                const std::string free = freeName(folder, name, "");
                if (free.empty() || !fs::create_directory(folder / free, ec))
                    continue;
                sub = folder / free;
                ++count.folders;
            }
            importInto(n.children, sub, count);
            continue;
        }
        InternetShortcut s{n.url, -1, 0};
        if (!favorites::ShortcutText(s)) {
            ++count.skipped;
            continue;
        }
        // A title that sanitises to nothing falls back to a name made from the URL, and then to
        // "_".
        const std::string name = freeName(folder, fileBase(n.title, fileBase(n.url, "_")), ".url");
        if (!name.empty() && favorites::WriteShortcut(folder / name, s, false))
            ++count.links;
        else
            ++count.skipped;
    }
}

} // namespace

std::vector<BookmarkNode> BookmarksHtml::parse(std::string_view html) {
    std::vector<BookmarkNode> roots;
    std::vector<std::vector<BookmarkNode>*> stack{&roots};
    // The heading just read: its DL list is its contents.
    BookmarkNode* pendingFolder = nullptr;
    // The first DL without a heading is the file's outer list, whose items are the roots. It is
    // not pushed, and its closing /DL pops nothing because the stack still holds only roots.
    bool sawTopList = false;
    std::size_t i = 0;
    // Scans tag by tag, ignoring text outside H3 and A. A '<' with no closing '>' ends parsing.
    while ((i = html.find('<', i)) != std::string_view::npos) {
        const std::size_t close = html.find('>', i);
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = html.substr(i + 1, close - i - 1);
        std::string name;
        for (char c : tag) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                break;
            name.push_back(c);
        }
        name = lower(name);
        i = close + 1;
        if (name == "h3" || name == "a") {
            const std::string end = "</" + name;
            std::size_t stop = i;
            std::size_t found = std::string_view::npos;
            // The element's text runs to its end tag (case ignored).
            for (std::size_t p = html.find('<', stop); p != std::string_view::npos; p = html.find('<', p + 1))
                if (lower(html.substr(p, end.size())) == end) {
                    found = p;
                    break;
                }
            // A heading or link with no end tag stops parsing, but the nodes read so far are kept.
            if (found == std::string_view::npos)
                break;
            std::string text = trimmed(decodeEntities(html.substr(i, found - i)));
            // Moves i to the end tag, which the next round reads as an ignored tag.
            i = found;
            BookmarkNode node;
            node.title = std::move(text);
            if (name == "h3") {
                node.folder = true;
                stack.back()->push_back(std::move(node));
                pendingFolder = &stack.back()->back();
            } else {
                node.url = trimmed(attribute(tag, "href"));
                stack.back()->push_back(std::move(node));
                pendingFolder = nullptr;
            }
        } else if (name == "dl") {
            if (pendingFolder) {
                // Example: <H3>A</H3><DL><A>x</A></DL> adds folder A, the DL opens A's children,
                // link x lands there, and /DL returns to the list around it.
                stack.push_back(&pendingFolder->children);
                pendingFolder = nullptr;
            } else if (!sawTopList) {
                sawTopList = true;
            } else {
                // A list without a heading: its entries belong to the list around it.
                stack.push_back(stack.back());
            }
        } else if (name == "/dl") {
            // The bottom entry (roots) is never popped, so any extra /DL tags are ignored.
            if (stack.size() > 1)
                stack.pop_back();
        }
    }
    return roots;
}

std::string BookmarksHtml::write(const std::vector<BookmarkNode>& nodes) {
    std::string out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                      "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n";
    // The header declares UTF-8, and the texts are written as stored.
    writeNodes(out, nodes, 0);
    return out;
}

std::vector<BookmarkNode> BookmarksHtml::fromFolder(const FavoritesOrder& order, const fs::path& folder) {
    std::vector<BookmarkNode> out;
    // Hidden items are left out (false is passed to list). Links whose resolved URL is empty are
    // dropped, while empty folders are kept.
    for (const FavoriteItem& item : order.list(folder, false)) {
        BookmarkNode n;
        n.title = item.label();
        if (item.isFolder()) {
            n.folder = true;
            n.children = fromFolder(order, item.path);
        } else {
            n.url = favorites::ResolveItem(item).url;
            if (n.url.empty())
                continue;
        }
        out.push_back(std::move(n));
    }
    return out;
}

BookmarksHtml::ImportCount BookmarksHtml::toFolder(const std::vector<BookmarkNode>& nodes,
                                                   const fs::path& folder) {
    ImportCount count;
    importInto(nodes, folder, count);
    return count;
}

} // namespace tarnel
