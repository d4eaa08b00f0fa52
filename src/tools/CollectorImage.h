#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnel {

// Where an image dropped on the collector is saved: a name from its address, numbered "[n]" until the
// name is free or names a file with the same bytes (which is then the same picture, saved before).
class CollectorImage {
  public:
    // The last path segment of the address (query and fragment cut, percent-decoded), with separators
    // and control characters as '_'; fallback for what leaves nothing, "." or "..".
    static std::string nameFromAddress(std::string_view address, std::string_view fallback = "image");
    struct Target {
        std::filesystem::path file;
        bool alreadySaved = false; // the file holds these bytes already
    };
    // The file for bytes in folder; an empty file name when no name is free.
    static Target targetFor(const std::filesystem::path& folder, std::string_view name,
                            std::string_view bytes);
};

} // namespace tarnel
