/*
 * Converts UTF-8 text into a named legacy character set with iconv, returning nothing when the set
 * is unknown or any character cannot be converted.
 */
#include "platform/LegacyCharset.h"

#include <cerrno>
#include <iconv.h>

namespace tarnel {

std::optional<std::string> LegacyCharset::fromUtf8(std::string_view charset, std::string_view utf8) {
    if (charset.empty())
        return std::nullopt;
    iconv_t cd = iconv_open(std::string(charset).c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string in(utf8);
    // Four bytes per input byte plus 16 leaves room for expansion. The unused tail is cut off
    // afterwards using outLeft.
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // No transliteration: a character the set lacks fails the whole text, which then stays UTF-8.
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Success needs every input byte consumed. The second call, with null input, writes any
    // closing shift sequence of a stateful encoding, and it must succeed too.
    const bool ok = done != static_cast<size_t>(-1) && inLeft == 0 &&
                    iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace tarnel
