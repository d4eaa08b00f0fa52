#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Text in an older character set (GBK, Big5, Shift_JIS, ...) through the C library's converter.
class LegacyCharset {
  public:
    // The UTF-8 text in the named set's bytes; nothing when the set is unknown or cannot hold the text.
    static std::optional<std::string> fromUtf8(std::string_view charset, std::string_view utf8);
};

} // namespace tarnel
