#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// A legacy character set some engines still expect for "%s" (GBK, Big5, ...): the search terms, given as
// UTF-8, in that set's bytes. Nothing when a character has no form there; the caller then uses UTF-8.
class TermEncoding {
  public:
    virtual ~TermEncoding() = default;
    virtual std::optional<std::string> encode(std::string_view utf8) const = 0;
};

} // namespace tarnel
