#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnel {

// File names made from page text (titles, dragged text, image addresses) for saving into a folder.
class SaveFileName {
  public:
    // Longest name without its number and extension, in bytes.
    static constexpr std::size_t kMaxBytes = 220;

    // The text as one file name: separators, the other characters a file name may not hold and control
    // characters become '_', blanks at the ends go, and it is cut to kMaxBytes without splitting a UTF-8
    // character. Empty for a text that leaves nothing, "." or "..".
    static std::string clean(std::string_view text);
    // The name a text is saved under automatically: the page's title, or the part after the last '/' or
    // '\' of a title that is itself an address; fallback when that leaves no usable name.
    static std::string fromTitle(std::string_view title, std::string_view fallback);
    // The last part of an image's address (without query or fragment), cleaned; fallback when empty.
    static std::string fromAddress(std::string_view address, std::string_view fallback);
    // base + extension for n == 0, else base + "[n]" + extension (extension with its dot, may be empty).
    static std::string numbered(std::string_view base, int n, std::string_view extension);
    // "photo.jpg" → base "photo", extension ".jpg"; a name without a dot has no extension.
    static std::pair<std::string, std::string> splitExtension(std::string_view name);
};

} // namespace tarnel
