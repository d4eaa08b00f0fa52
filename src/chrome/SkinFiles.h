#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// Where a skin's images are found. A skin is a folder named after it below the skin root; an image the
// chosen skin lacks comes from the skin called "default". The skins shipped with the program sit in the
// resource folder and are looked at after the user's folder of the same name.
class SkinFiles {
  public:
    static constexpr const char* kDefault = "default";

    SkinFiles(std::filesystem::path root, std::string name, std::filesystem::path shippedRoot = {});

    // Every skin the user can choose: the folders below the skin root and the shipped ones, each name once,
    // "default" first and the rest in name order.
    static std::vector<std::string> available(const std::filesystem::path& root,
                                              const std::filesystem::path& shippedRoot);

    const std::string& name() const { return name_; }
    // The file of that name in the chosen skin, else in "default"; nothing when neither has it.
    std::optional<std::filesystem::path> find(const std::string& file) const;
    // The chosen skin's own file only (the band background never falls back).
    std::optional<std::filesystem::path> findOwn(const std::string& file) const;

  private:
    std::vector<std::filesystem::path> folders(const std::string& skin) const;

    std::filesystem::path root_;
    std::string name_;
    std::filesystem::path shippedRoot_;
};

// The state icons a tab bar shows, 0 to 10. A skin's strip with fewer images keeps its own from the first
// and takes the rest from the program's built-in icons.
inline constexpr int kTabStateIcons = 11;
// How many of the tab icons come from a strip of that many images; the others are built in.
int tabIconsFromSkin(int imagesInStrip);

} // namespace tarnel
