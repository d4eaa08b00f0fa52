#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnel {

// A page's file name for saving without a dialog: the name and its extension (with the dot).
struct PageFileName {
    std::string name;
    std::string extension;
    std::string file() const { return name + extension; }
};

// Where and under which name a page is saved automatically, and the lines written around saved markup.
class PageSaveRules {
  public:
    // The formats of "AutoSave".
    enum class Format { WholePage = 0, Archive = 1, OriginalHtml = 2, CompleteContent = 3, HtmlOnly = 4, Text = 5 };
    static Format formatOf(int value);

    // Longest name taken from a title, in bytes; a longer one is cut and ends with '_'.
    static constexpr std::size_t kMaxTitleBytes = 220;

    // The name from the address's last path segment (query and fragment cut, percent-decoded), its
    // extension lowercased, and anything but a page or picture extension saved as ".htm". With
    // nameByTitle, a non-empty title names the file instead (the part after the last '/' of a title that
    // is itself an address); a title ending with the extension loses it.
    static PageFileName fileName(std::string_view url, std::string_view title, bool nameByTitle);
    // The name for a format: pages keep ".htm", ".html" or ".shtml"; the archive is ".mht", text ".txt";
    // the original markup keeps a picture's extension too.
    static PageFileName fileNameFor(Format format, std::string_view url, std::string_view title, bool nameByTitle);
    // A title as a file name: characters a file name cannot hold become '_', cut on a UTF-8 character
    // boundary; empty for a title that leaves nothing, "." or "..".
    static std::string titleName(std::string_view title);
    // A category (a folder below the sorted-save folder) typed by the user, cleaned the same way.
    static std::string categoryName(std::string_view text);
    // Today's category with "SavePageByDate": "2026_12_03".
    static std::string dateCategory(int year, int month, int day);
    static bool isImageExtension(std::string_view lowerExtension);

    // The folder a page goes to: the sorted-save folder and the category when one is given, else the
    // save folder; with withSite, a folder named after the page's site below it.
    static std::filesystem::path saveFolder(const std::filesystem::path& saveDir,
                                            const std::filesystem::path& sortedDir, std::string_view category,
                                            bool withSite, std::string_view url);
    // The first of name, name[1], name[2] … that is free in folder; with companion, its "<name>_files"
    // folder must be free as well, so a complete page never writes into another page's files. Empty when
    // nothing is free.
    static std::filesystem::path freeTarget(const std::filesystem::path& folder, const PageFileName& name,
                                            bool companion);

    // The first line of a saved complete page: the address it came from in a comment that the address can
    // never close.
    static std::string sourceComment(std::string_view url);
    // The first line of a page sent by mail: a base element for the page's folder, the address escaped as
    // an attribute value.
    static std::string baseElement(std::string_view url);
};

} // namespace tarnel
