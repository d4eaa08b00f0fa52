#pragma once
#include <cstdint>
#include <string>

namespace tarnel::utf8 {

// Appends one code point as UTF-8; NUL, surrogates and values past U+10FFFF become U+FFFD.
void append(std::string& out, std::uint32_t c);

} // namespace tarnel::utf8
