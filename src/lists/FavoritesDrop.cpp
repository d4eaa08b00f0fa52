/*
 * Carries out a drag-and-drop of one favorite by pairing a file move with updates to
 * FavoritesOrder. ApplyDrop normalises both paths and picks the destination folder. When the item
 * stays in its folder it only reorders. Otherwise it moves or copies the file through
 * favorites::MoveInto, then rewrites the stored orders of the source and destination folders,
 * using placed to position the item.
 */
#include "lists/FavoritesDrop.h"

#include "lists/FavoritesOrder.h"

#include <algorithm>
#include <system_error>

namespace tarnel {

namespace fs = std::filesystem;

namespace {

// True for a directory that is not a symbolic link; any error counts as false.
bool isRealFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && !fs::is_symlink(p, ec);
}

// The folder's items with moved placed relative to target (first when target is not among them).
std::vector<FavoriteItem> placed(std::vector<FavoriteItem> items, const fs::path& moved,
                                 const fs::path& target, DropPlace place) {
    auto same = [](const fs::path& a, const fs::path& b) {
        return a.lexically_normal() == b.lexically_normal();
    };
    auto it =
        std::find_if(items.begin(), items.end(), [&](const FavoriteItem& i) { return same(i.path, moved); });
    // Returns the items unchanged when moved is not in the listing.
    if (it == items.end())
        return items;
    FavoriteItem item = std::move(*it);
    items.erase(it);
    auto at =
        std::find_if(items.begin(), items.end(), [&](const FavoriteItem& i) { return same(i.path, target); });
    // Into puts the item first in the folder; Before and After insert it next to target. For
    // example, moving c After a in [a, b, c] gives [a, c, b].
    if (place == DropPlace::Into || at == items.end())
        items.insert(items.begin(), std::move(item));
    else
        items.insert(place == DropPlace::After ? at + 1 : at, std::move(item));
    return items;
}

} // namespace

favorites::FileResult ApplyDrop(FavoritesOrder& order, const fs::path& item, const fs::path& target,
                                DropPlace place, bool copy, bool showHidden) {
    using favorites::FileResult;
    const fs::path from = item.lexically_normal();
    const fs::path at = target.lexically_normal();
    // Dropping an item onto itself does nothing.
    if (from == at)
        return FileResult::Done;
    // Dropping into something that is not a real folder falls back to placing the item after it.
    if (place == DropPlace::Into && !isRealFolder(at))
        place = DropPlace::After;
    const fs::path destination = place == DropPlace::Into ? at : at.parent_path();
    const fs::path source = from.parent_path();
    if (destination == source) {
        // Within the same folder only the stored order changes, and no file is touched.
        order.writeFrom(source, placed(order.list(source, showHidden), from, at, place));
        return FileResult::Done;
    }
    const bool folder = isRealFolder(from);
    if (folder && copy)
        copy = false; // folders are always moved
    const FileResult r = favorites::MoveInto(from, destination, copy);
    if (r != FileResult::Done)
        return r;
    // The item's new path is the destination plus its old name. It is used to carry a folder's
    // stored orders and to find the item in the new listing.
    const fs::path moved = destination / from.filename();
    if (folder)
        order.moveFolder(from, moved);
    // After a move, the source folder's order is rewritten from what is left; a copy leaves the
    // source unchanged.
    if (!copy)
        order.writeFrom(source, order.list(source, showHidden));
    order.writeFrom(destination, placed(order.list(destination, showHidden), moved, at, place));
    return FileResult::Done;
}

} // namespace tarnel
