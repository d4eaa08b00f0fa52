/*
 * Converts UTF-8 text into the stored legacy charset through LegacyCharset::fromUtf8.
 */
#include "lists/CharsetTermEncoding.h"

#include "platform/LegacyCharset.h"

namespace tarnel {

std::optional<std::string> CharsetTermEncoding::encode(std::string_view utf8) const {
    return LegacyCharset::fromUtf8(charset_, utf8);
}

} // namespace tarnel
