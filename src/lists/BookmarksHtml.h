#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class FavoritesOrder;

// One node of the bookmarks file that browsers exchange: a folder with children, or a link.
struct BookmarkNode {
    std::string title;
    std::string url; // empty for a folder
    bool folder = false;
    std::vector<BookmarkNode> children;
};

// The common bookmarks HTML file ("NETSCAPE-Bookmark-file-1"): folders are H3 headings followed by a DL
// list, links are A elements with HREF.
class BookmarksHtml {
  public:
    static std::vector<BookmarkNode> parse(std::string_view html);
    static std::string write(const std::vector<BookmarkNode>& nodes);

    // The favorites below folder as nodes, in display order.
    static std::vector<BookmarkNode> fromFolder(const FavoritesOrder& order,
                                                const std::filesystem::path& folder);
    struct ImportCount {
        int folders = 0;
        int links = 0;
        int skipped = 0; // links without a usable address
    };
    // Makes the folders and shortcuts of nodes below folder. Names that are taken get " (2)", " (3)", ...;
    // nothing existing is replaced, and folders of the same name are merged.
    static ImportCount toFolder(const std::vector<BookmarkNode>& nodes, const std::filesystem::path& folder);
};

} // namespace tarnel
