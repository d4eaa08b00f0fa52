#pragma once
#include "lists/TermEncoding.h"

namespace tarnel {

// The terms in a named legacy set, for an engine that names one.
class CharsetTermEncoding : public TermEncoding {
  public:
    explicit CharsetTermEncoding(std::string charset) : charset_(std::move(charset)) {}
    std::optional<std::string> encode(std::string_view utf8) const override;

  private:
    std::string charset_;
};

} // namespace tarnel
