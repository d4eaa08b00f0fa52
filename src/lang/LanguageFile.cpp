/*
 * Keeps a language file as one byte string and answers every lookup by scanning it. find searches
 * for the first "[section]" header, skips the rest of that header's line, then walks line by line
 * until a key line matches or the next header ends the section. lineEndFrom and nextLineStart
 * share the line walking and accept CR, LF or CR LF. cutToCharacters trims a value by counting
 * UTF-8 lead bytes.
 */
#include "lang/LanguageFile.h"

#include <fstream>
#include <iterator>

namespace tarnel {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Position of the line end at or after pos (CR or LF), or text.size() on the last line.
std::size_t lineEndFrom(std::string_view text, std::size_t pos) {
    while (pos < text.size() && !isLineEnd(text[pos]))
        ++pos;
    return pos;
}

// Start of the line after the line end at pos; CR LF counts as one line end.
std::size_t nextLineStart(std::string_view text, std::size_t lineEnd) {
    if (lineEnd >= text.size())
        return text.size();
    // A CR LF pair is stepped over as one line end; a lone CR or LF advances one byte. Example: in
    // "a\r\nb" the end at 1 gives the next line start 3.
    if (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n')
        return lineEnd + 2;
    return lineEnd + 1;
}

bool isSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::optional<LanguageFile> LanguageFile::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty())
        return std::nullopt;
    return LanguageFile(std::move(bytes));
}

std::optional<std::string_view> LanguageFile::find(std::string_view section, std::string_view key) const {
    if (section.empty() || key.empty())
        return std::nullopt;
    const std::string_view text = text_;
    std::string header;
    header.reserve(section.size() + 2);
    header.append("[").append(section).append("]");
    // Plain substring search, so the header text is matched wherever it first appears, even in the
    // middle of a line or inside a value.
    const std::size_t at = text.find(header);
    if (at == std::string_view::npos)
        return std::nullopt;

    // Keys start on the line after the header's own line.
    std::size_t pos = nextLineStart(text, lineEndFrom(text, at + header.size()));
    while (pos < text.size()) {
        const std::size_t end = lineEndFrom(text, pos);
        const std::string_view line = text.substr(pos, end - pos);
        if (isSectionHeader(line))
            return std::nullopt;
        // The size check keeps line[key.size()] in range and requires the "=" right after the key,
        // so key "Key" matches "Key=" (an empty value) but not "KeyX=v".
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return line.substr(key.size() + 1);
        pos = nextLineStart(text, end);
    }
    return std::nullopt;
}

std::string_view LanguageFile::cutToCharacters(std::string_view text, std::size_t limit) {
    if (limit == 0)
        return {};
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only lead bytes and ASCII bytes are counted, so the cut lands before the lead byte of
        // character limit+1. Example: "你好a" with limit 1 counts 你 at byte 0, skips bytes 1 and 2,
        // and returns the first 3 bytes at byte 3.
        if (isContinuationByte(text[i]))
            continue;
        if (count == limit)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

} // namespace tarnel
