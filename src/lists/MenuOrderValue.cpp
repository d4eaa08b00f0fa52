/*
 * Reads and writes the byte block that stores a favorites folder's menu order: a 20-byte header
 * whose last 4-byte field is the entry count, then entries that each start with their own size.
 * parse walks the entries with a bounds-checked Reader, each Reader limited to its entry's
 * declared size. serialize writes folders before files with 8-bit names. toHex and fromHex turn
 * the block into settings text and back. All numbers are little-endian.
 */
#include "lists/MenuOrderValue.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <algorithm>

namespace tarnel {

namespace {

class Reader {
  public:
    // Reads check against end_ and seek clamps to it, so a Reader does not read past the range it
    // was given.
    Reader(std::string_view bytes, std::size_t begin, std::size_t end) : b_(bytes), pos_(begin), end_(end) {}
    bool u16(std::uint16_t& v) {
        if (end_ - pos_ < 2)
            return false;
        v = static_cast<std::uint16_t>(byte(pos_) | (byte(pos_ + 1) << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (end_ - pos_ < 4)
            return false;
        v = byte(pos_) | (byte(pos_ + 1) << 8) | (byte(pos_ + 2) << 16) |
            (static_cast<std::uint32_t>(byte(pos_ + 3)) << 24);
        pos_ += 4;
        return true;
    }
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(b_[at]); }
    bool at(std::size_t p, unsigned v) const { return p < end_ && byte(p) == v; }
    std::size_t pos() const { return pos_; }
    std::size_t end() const { return end_; }
    void seek(std::size_t p) { pos_ = std::min(p, end_); }
    // A zero-terminated 8-bit string; the terminator may be missing at the end of the entry.
    std::string ansi() {
        std::string out;
        while (pos_ < end_ && b_[pos_] != '\0')
            out.push_back(b_[pos_++]);
        return out;
    }
    // A zero-terminated UTF-16 string, converted to UTF-8.
    std::string utf16() {
        std::string out;
        while (end_ - pos_ >= 2) {
            std::uint32_t c = byte(pos_) | (byte(pos_ + 1) << 8);
            pos_ += 2;
            if (c == 0)
                break;
            // A high surrogate followed by a low one forms one code point: D83D DE00 gives
            // 0x1F600. An unpaired surrogate is passed to utf8::append as it stands.
            if (c >= 0xD800 && c < 0xDC00 && end_ - pos_ >= 2) {
                std::uint32_t lo = byte(pos_) | (byte(pos_ + 1) << 8);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    pos_ += 2;
                    c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                }
            }
            utf8::append(out, c);
        }
        return out;
    }
    void skipZeros() {
        while (pos_ < end_ && b_[pos_] == '\0')
            ++pos_;
    }

  private:
    std::string_view b_;
    std::size_t pos_;
    std::size_t end_;
};

void put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kEntryFixedSize = 22; // size, index, item size, type, file size, date, time, attributes

} // namespace

std::optional<std::vector<MenuOrderEntry>> MenuOrderValue::parse(std::string_view bytes) {
    Reader header(bytes, 16, bytes.size());
    std::uint32_t count = 0;
    // The count sits in the last four header bytes, at offsets 16 to 19.
    if (bytes.size() < kHeaderSize || !header.u32(count))
        return std::nullopt;
    // Every entry takes at least its fixed part, so a count the value cannot hold is malformed at once.
    if (count > (bytes.size() - kHeaderSize) / kEntryFixedSize)
        return std::nullopt;
    // Example: a 64-byte block leaves 44 bytes after the header, room for at most 2 entries of 22
    // bytes, so a count of 3 has already been rejected.
    std::vector<MenuOrderEntry> entries;
    std::size_t start = kHeaderSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        Reader r(bytes, start, bytes.size());
        std::uint32_t size = 0;
        // The size includes its own four bytes and must cover the fixed part and stay within the
        // block. So start + size never passes the end, and the next entry starts right after this
        // one.
        if (!r.u32(size) || size < kEntryFixedSize || size > bytes.size() - start)
            return std::nullopt;
        // This reader ends at the entry's end, so the name reads cannot run into the next entry.
        Reader e(bytes, start + 4, start + size);
        MenuOrderEntry entry;
        std::uint32_t index = 0;
        std::uint16_t itemSize = 0;
        e.u32(index);
        e.u16(itemSize);
        e.u16(entry.type);
        e.u32(entry.fileSize);
        e.u16(entry.date);
        e.u16(entry.time);
        e.u16(entry.attributes);
        // Clamped so an index of 0x80000000 or more still gives a non-negative int.
        entry.index = static_cast<int>(std::min<std::uint32_t>(index, 0x7FFFFFFF));
        std::string first = (entry.type & MenuOrderEntry::kUnicodeNameBit) ? e.utf16() : e.ansi();
        // ansi() stops on the terminator without consuming it, while utf16() consumes its own. So
        // only the 8-bit case steps over one byte.
        if (!(entry.type & MenuOrderEntry::kUnicodeNameBit) && e.pos() < e.end())
            e.seek(e.pos() + 1);
        e.skipZeros();
        const std::size_t p = e.pos();
        const bool marked = first.find("\x03\x04") != std::string::npos;
        // The second name is read as UTF-16, 20 bytes past this point, when the first name holds
        // the bytes 03 04 or the bytes after p match the pattern tested here. In that case the
        // first name becomes the short name. Otherwise the second name is an 8-bit short name.
        const bool extension = e.at(p + 1, 0) && e.at(p + 2, 3) && e.at(p + 3, 0) && e.at(p + 4, 4);
        if (marked || extension) {
            e.seek(p + 20);
            entry.longName = e.utf16();
            entry.shortName = std::move(first);
        } else {
            entry.longName = std::move(first);
            entry.shortName = e.ansi();
        }
        entries.push_back(std::move(entry));
        start += size;
    }
    return entries;
}

std::string MenuOrderValue::serialize(const std::vector<MenuOrderEntry>& entries) {
    std::vector<const MenuOrderEntry*> ordered;
    for (const auto& e : entries)
        ordered.push_back(&e);
    // stable_partition moves folders ahead of files while keeping each kind in the given order.
    // The index fields are written unchanged.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const MenuOrderEntry* e) { return e->isFolder(); });
    std::string body;
    for (const MenuOrderEntry* e : ordered) {
        const std::size_t names = e->longName.size() + e->shortName.size();
        // The entry size is the 22 fixed bytes plus both names, their two terminators and 6
        // trailing zero bytes: names + 30. For long name "ab" and short name "AB" that is 34, and
        // the item size written next is 20.
        put32(body, static_cast<std::uint32_t>(names + 30));
        put32(body, static_cast<std::uint32_t>(e->index));
        put16(body, static_cast<unsigned>(names + 16));
        // The names are written as 8-bit strings.
        put16(body, e->type & ~MenuOrderEntry::kUnicodeNameBit);
        put32(body, e->fileSize);
        put16(body, e->date);
        put16(body, e->time);
        put16(body, e->attributes);
        body += e->longName;
        body.push_back('\0');
        body += e->shortName;
        body.push_back('\0');
        put16(body, 0);
        put32(body, 0);
    }
    std::string out;
    // These five 4-byte fields make the 20-byte header that parse expects, with the entry count
    // last, at offset 16. The third field is 12 plus the body size.
    put32(out, 8);
    put32(out, 2);
    put32(out, static_cast<std::uint32_t>(12 + body.size()));
    put32(out, 1);
    put32(out, static_cast<std::uint32_t>(ordered.size()));
    return out + body;
}

std::string MenuOrderValue::toHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // High nibble first: byte 0x3c becomes "3c".
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::optional<std::string> MenuOrderValue::fromHex(std::string_view text) {
    if (text.size() % 2)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // A negative hexValue for either character turns the whole text into nullopt.
        int hi = ascii::hexValue(text[i]), lo = ascii::hexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

} // namespace tarnel
