#pragma once
#include "lists/FavoritesFolder.h"
#include "lists/MenuOrderValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

class Registry;

// The stored menu order of every favorites folder: value "Order" of a registry key per folder (the folder's
// path below the favorites root), the byte block kept as hex text.
class FavoritesOrder {
  public:
    static constexpr std::string_view kRootKey = "MenuOrder\\Favorites";
    static constexpr std::string_view kValueName = "Order";

    FavoritesOrder(Registry& registry, std::filesystem::path root)
        : registry_(registry), root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The stored order of a folder, nullopt when there is none or it is malformed.
    std::optional<std::vector<MenuOrderEntry>> read(const std::filesystem::path& folder) const;
    void write(const std::filesystem::path& folder, const std::vector<MenuOrderEntry>& entries);
    // Writes the order of a folder from its items in the order given.
    void writeFrom(const std::filesystem::path& folder, const std::vector<FavoriteItem>& items);
    void remove(const std::filesystem::path& folder);
    void removeAll();
    // A folder moved: the orders of it and of every folder below it follow.
    void moveFolder(const std::filesystem::path& from, const std::filesystem::path& to);

    // The listing of a folder in its display order.
    std::vector<FavoriteItem> list(const std::filesystem::path& folder, bool showHidden) const;

  private:
    std::string keyOf(const std::filesystem::path& folder) const;

    Registry& registry_;
    std::filesystem::path root_;
};

} // namespace tarnel
