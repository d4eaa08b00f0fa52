/*
 * Keeps each favorites folder's display order in the registry and hands it to
 * favorites::ListFolder. keyOf maps a folder below root_ to a key path. read and write convert
 * between the hex text stored there and MenuOrderEntry lists through MenuOrderValue. list combines
 * the stored order with the folder's current contents.
 */
#include "lists/FavoritesOrder.h"

#include "platform/Registry.h"

namespace tarnel {

std::string FavoritesOrder::keyOf(const std::filesystem::path& folder) const {
    const std::string rel = favorites::RelativeKey(root_, folder);
    // The root maps to "MenuOrder\Favorites", and root/News/Tech maps to
    // "MenuOrder\Favorites\News\Tech".
    return rel.empty() ? std::string(kRootKey) : std::string(kRootKey) + "\\" + rel;
}

std::optional<std::vector<MenuOrderEntry>> FavoritesOrder::read(const std::filesystem::path& folder) const {
    const std::string hex = registry_.readString(keyOf(folder), kValueName);
    // An empty or absent value and text that fails hex decoding both count as no order.
    if (hex.empty())
        return std::nullopt;
    const std::optional<std::string> bytes = MenuOrderValue::fromHex(hex);
    if (!bytes)
        return std::nullopt;
    return MenuOrderValue::parse(*bytes);
}

void FavoritesOrder::write(const std::filesystem::path& folder, const std::vector<MenuOrderEntry>& entries) {
    registry_.writeString(keyOf(folder), kValueName,
                          MenuOrderValue::toHex(MenuOrderValue::serialize(entries)));
}

void FavoritesOrder::writeFrom(const std::filesystem::path& folder, const std::vector<FavoriteItem>& items) {
    std::vector<MenuOrderEntry> entries;
    int index = 0;
    // Indexes run from 0 in the order the items are given.
    for (const FavoriteItem& item : items)
        entries.push_back(favorites::EntryFor(item, index++));
    write(folder, entries);
}

void FavoritesOrder::remove(const std::filesystem::path& folder) {
    registry_.deleteValue(keyOf(folder), kValueName);
}

void FavoritesOrder::removeAll() {
    registry_.deleteTree(kRootKey);
}

void FavoritesOrder::moveFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    registry_.moveTree(keyOf(from), keyOf(to));
}

std::vector<FavoriteItem> FavoritesOrder::list(const std::filesystem::path& folder, bool showHidden) const {
    return favorites::ListFolder(folder, read(folder), showHidden);
}

} // namespace tarnel
