#pragma once
#include "lists/FavoritesFolder.h"

#include <filesystem>

namespace tarnel {

class FavoritesOrder;

// Where a dragged favorite goes relative to the item it was dropped at.
enum class DropPlace { Into, Before, After };

// Carries out a drop in the favorites: within its own folder the item is only reordered; into another folder
// a link is moved (copied with Ctrl held) and a folder is moved with everything in it, its stored orders
// following it. The orders of the folders concerned are written from their new contents. Nothing existing is
// ever replaced, and a folder never goes inside itself.
favorites::FileResult ApplyDrop(FavoritesOrder& order, const std::filesystem::path& item,
                                const std::filesystem::path& target, DropPlace place, bool copy,
                                bool showHidden);

} // namespace tarnel
