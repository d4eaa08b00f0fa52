#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// One entry of a folder's stored menu order: a file or folder of the folder and its display position.
struct MenuOrderEntry {
    static constexpr std::uint16_t kFolderType = 0x31;
    static constexpr std::uint16_t kFileType = 0x32;
    static constexpr std::uint16_t kUnicodeNameBit = 0x04;
    static constexpr std::uint16_t kFolderAttribute = 0x10;
    static constexpr std::uint16_t kArchiveAttribute = 0x20;

    int index = 0; // display position, 0 first
    std::uint16_t type = kFileType;
    std::uint32_t fileSize = 0;
    std::uint16_t date = 0; // DOS format
    std::uint16_t time = 0;
    std::uint16_t attributes = 0;
    std::string longName; // UTF-8
    std::string shortName;

    bool isFolder() const { return (type & ~kUnicodeNameBit) == kFolderType; }
};

// The byte block that stores the order of one favorites folder. Reading checks every size and count
// against the block: a value that does not hold together is malformed (nullopt), never read past its end.
class MenuOrderValue {
  public:
    static std::optional<std::vector<MenuOrderEntry>> parse(std::string_view bytes);
    // Folders first, then files, each group in the order given; the entries keep their own index.
    static std::string serialize(const std::vector<MenuOrderEntry>& entries);

    // The block as text for the settings store (two hex digits a byte) and back; nullopt for bad text.
    static std::string toHex(std::string_view bytes);
    static std::optional<std::string> fromHex(std::string_view text);
};

} // namespace tarnel
