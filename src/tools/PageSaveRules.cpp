/*
 * Derives the folder and file name a page is saved under without a dialog, and the first lines
 * written into saved markup. fileName takes a name and extension from the address and may let the
 * title name the file. fileNameFor then fits the extension to the save format. saveFolder picks
 * the folder, and freeTarget numbers the name until it is unused.
 */
#include "tools/PageSaveRules.h"

#include "base/Ascii.h"
#include "base/SaveFileName.h"
#include "base/UrlUtil.h"
#include "tools/SiteName.h"

#include <array>
#include <cstdio>
#include <system_error>

namespace tarnel {

namespace {

constexpr std::string_view kNotInName = "\\/:*?\"<>|\r\n";
constexpr std::string_view kFallbackName = "page";

// Each character from kNotInName, each control byte below 0x20 and DEL becomes '_', one for one,
// so the length never changes.
std::string replaced(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (kNotInName.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    return out;
}

bool isPageExtension(std::string_view ext) {
    return ext == ".htm" || ext == ".html" || ext == ".shtml";
}

// A title that is an address or a local path names the file by its last part only.
bool looksLikeAddress(std::string_view title) {
    static constexpr std::string_view kStarts[] = {"http://", "https://", "file://", "ftp://",
                                                   "www.",    "ftp.",     "about:",  "res://"};
    for (std::string_view start : kStarts)
        if (url::startsWithNoCase(title, start))
            return true;
    // OR-ing 0x20 lowercases an ASCII letter, so "C:\" and "c:/" both count as a local path.
    const char drive = static_cast<char>(title.empty() ? 0 : title[0] | 0x20);
    return title.size() > 2 && drive >= 'a' && drive <= 'z' && title[1] == ':' && (title[2] == '\\' || title[2] == '/');
}

} // namespace

PageSaveRules::Format PageSaveRules::formatOf(int value) {
    return value >= 0 && value <= 5 ? static_cast<Format>(value) : Format::OriginalHtml;
}

bool PageSaveRules::isImageExtension(std::string_view ext) {
    static constexpr std::array<std::string_view, 9> kImages = {".gif", ".jpg", ".jpeg", ".bmp", ".ico",
                                                                ".pcx", ".tif", ".png",  ".wmf"};
    for (std::string_view image : kImages)
        if (ext == image)
            return true;
    return false;
}

std::string PageSaveRules::titleName(std::string_view title) {
    std::string name = ascii::trim(replaced(title));
    // A UTF-8 continuation byte looks like 10xxxxxx, so cut backs up to the lead byte of a
    // character split at the limit. If a three-byte character fills bytes 219..221, name[220] is a
    // continuation byte, cut stops at 219, and the name keeps 219 bytes plus '_'.
    if (name.size() > kMaxTitleBytes) {
        std::size_t cut = kMaxTitleBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
        name += '_';
    }
    // These two would name the current or parent folder, so they come back empty, and fileName
    // then uses "page".
    if (name == "." || name == "..")
        return {};
    return name;
}

std::string PageSaveRules::categoryName(std::string_view text) {
    return titleName(text);
}

std::string PageSaveRules::dateCategory(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d_%02d_%02d", year, month, day);
    return text;
}

PageFileName PageSaveRules::fileName(std::string_view url, std::string_view title, bool nameByTitle) {
    // The address's last path segment; a trailing separator names the segment before it.
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    std::string segment(path);
    // Backslashes count as separators too, and only one trailing separator is dropped, so a path
    // ending in "/docs/" names the file "docs".
    for (char& c : segment)
        if (c == '\\')
            c = '/';
    if (!segment.empty() && segment.back() == '/')
        segment.pop_back();
    segment = url::percentDecode(segment.substr(segment.find_last_of('/') + 1));

    PageFileName result;
    auto [base, extension] = SaveFileName::splitExtension(segment);
    result.extension = ascii::lower(extension);
    // An extension lowered to ".php" is neither a page nor a picture, so it is saved as ".htm";
    // one lowered to ".png" is kept.
    if (!isPageExtension(result.extension) && !isImageExtension(result.extension))
        result.extension = ".htm";
    result.name = titleName(base);

    if (nameByTitle && !ascii::trim(title).empty()) {
        std::string_view text = title;
        if (looksLikeAddress(text)) {
            // A '/' is preferred over a '\'. A title that ends in its separator keeps its full
            // text, since nothing follows the separator.
            const std::size_t slash = text.find_last_of('/') != std::string_view::npos ? text.find_last_of('/')
                                                                                      : text.find_last_of('\\');
            if (slash != std::string_view::npos && slash + 1 < text.size())
                text = text.substr(slash + 1);
        }
        std::string name = titleName(text);
        // The size check keeps a title that equals the extension: ".htm" stays the name rather
        // than being emptied.
        if (url::endsWithNoCase(name, result.extension) && name.size() > result.extension.size())
            name.resize(name.size() - result.extension.size());
        if (!name.empty())
            result.name = name;
    }
    if (result.name.empty())
        result.name = kFallbackName;
    return result;
}

PageFileName PageSaveRules::fileNameFor(Format format, std::string_view url, std::string_view title,
                                        bool nameByTitle) {
    PageFileName name = fileName(url, title, nameByTitle);
    switch (format) {
    case Format::OriginalHtml:
        break;
    case Format::Archive:
        name.extension = ".mht";
        break;
    case Format::Text:
        name.extension = ".txt";
        break;
    case Format::CompleteContent:
        // Complete content keeps only ".htm" and ".html", so ".shtml" and picture extensions both
        // become ".htm"; whole page and HTML only also keep ".shtml".
        if (name.extension != ".htm" && name.extension != ".html")
            name.extension = ".htm";
        break;
    case Format::WholePage:
    case Format::HtmlOnly:
        if (!isPageExtension(name.extension))
            name.extension = ".htm";
        break;
    }
    return name;
}

std::filesystem::path PageSaveRules::saveFolder(const std::filesystem::path& saveDir,
                                                const std::filesystem::path& sortedDir, std::string_view category,
                                                bool withSite, std::string_view url) {
    std::filesystem::path folder = category.empty() ? saveDir : sortedDir / std::string(category);
    if (withSite) {
        const std::string site = siteName(url);
        if (!site.empty() && site != "." && site != "..")
            folder /= site;
    }
    return folder;
}

std::filesystem::path PageSaveRules::freeTarget(const std::filesystem::path& folder, const PageFileName& name,
                                                bool companion) {
    for (int n = 0; n < 10000; ++n) {
        const std::filesystem::path file = folder / SaveFileName::numbered(name.name, n, name.extension);
        std::error_code ec;
        // A path whose existence cannot be checked counts as taken, so a name is never chosen
        // after an error.
        if (std::filesystem::exists(file, ec) || ec)
            continue;
        if (companion && (std::filesystem::exists(folder / (SaveFileName::numbered(name.name, n, "") + "_files"), ec) || ec))
            continue;
        return file;
    }
    return {};
}

std::string PageSaveRules::sourceComment(std::string_view url) {
    // A '-' that follows another '-' becomes "%2D", and the check looks at the output's last
    // character: "a---b" becomes "a-%2D-b", so no two dashes ever meet.
    std::string text;
    for (char c : url) {
        // "--" and '>' could end the comment early; '<' could start markup in a careless reader.
        if (c == '>')
            text += "%3E";
        else if (c == '<')
            text += "%3C";
        else if (c == '-' && !text.empty() && text.back() == '-')
            text += "%2D";
        else
            text += c;
    }
    return "<!--Download from " + text + " -->\n";
}

std::string PageSaveRules::baseElement(std::string_view url) {
    // The folder is everything up to and including the last '/'. An address with no '/' gives an
    // empty folder, because npos plus 1 wraps to 0.
    std::string_view folder = url.substr(0, url.rfind('/') + 1);
    std::string value;
    for (char c : folder) {
        switch (c) {
        case '&':
            value += "&amp;";
            break;
        case '"':
            value += "&quot;";
            break;
        case '<':
            value += "&lt;";
            break;
        case '>':
            value += "&gt;";
            break;
        default:
            value += c;
        }
    }
    return "<BASE HREF=\"" + value + "\">\n";
}

} // namespace tarnel
