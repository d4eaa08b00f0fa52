/*
 * Tests MenuOrderValue, which reads and writes the binary value the shell keeps for a menu's item
 * order. The value is a header of five little-endian 32-bit words followed by one sized record per
 * entry. The helpers build such values byte by byte, so parse can be fed name layouts and broken
 * values that serialize never produces. parse gives a false result for any value that does not
 * hold together, and toHex and fromHex move the bytes to and from hex text.
 */
#include "lists/MenuOrderValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;

namespace {

// Stores the low byte first, so 0x1234 becomes 0x34 then 0x12.
void put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, unsigned v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// The top byte is widened to unsigned before its 24-bit shift, so a byte of 0x80 or more does not
// overflow int.
unsigned get32(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8 |
           static_cast<unsigned char>(s[at + 2]) << 16 |
           static_cast<unsigned>(static_cast<unsigned char>(s[at + 3])) << 24;
}
// Each UTF-16 unit is stored low byte first, and the text ends with a zero unit.
std::string utf16(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        put16(out, c);
    put16(out, 0);
    return out;
}
// One entry as the shell writes it: the fixed fields, then the names exactly as given.
std::string entry(int index, unsigned type, unsigned attributes, const std::string& names) {
    // The record's leading size counts itself, so it is the body length plus 4.
    std::string body;
    put32(body, static_cast<unsigned>(index));
    put16(body, 0);
    put16(body, type);
    put32(body, 1234);
    put16(body, 0x5A21);
    put16(body, 0x6000);
    put16(body, attributes);
    body += names;
    std::string e;
    put32(e, static_cast<unsigned>(body.size() + 4));
    return e + body;
}
// The header's third word is 12 plus the record bytes. Because the header is 20 bytes, that equals
// the total length minus 8.
std::string value(const std::vector<std::string>& entries) {
    std::string body;
    for (const auto& e : entries)
        body += e;
    std::string out;
    put32(out, 8);
    put32(out, 2);
    put32(out, static_cast<unsigned>(12 + body.size()));
    put32(out, 1);
    put32(out, static_cast<unsigned>(entries.size()));
    return out + body;
}

} // namespace

TEST(MenuOrderValueTest, WrittenValueReadsBackWithFoldersFirstAndTheHeaderTotals) {
    MenuOrderEntry link;
    link.index = 0;
    link.type = MenuOrderEntry::kFileType;
    link.attributes = MenuOrderEntry::kArchiveAttribute;
    link.fileSize = 77;
    link.date = 0x5A21;
    link.time = 0x6001;
    link.longName = "新闻 News.url";
    link.shortName = "NEWS~1.URL";
    MenuOrderEntry folder;
    folder.index = 1;
    folder.type = MenuOrderEntry::kFolderType;
    folder.attributes = MenuOrderEntry::kFolderAttribute;
    folder.longName = "工具";

    const std::string bytes = MenuOrderValue::serialize({link, folder});
    EXPECT_EQ(get32(bytes, 0), 8u);
    EXPECT_EQ(get32(bytes, 4), 2u);
    EXPECT_EQ(get32(bytes, 8), bytes.size() - 8);
    EXPECT_EQ(get32(bytes, 12), 1u);
    EXPECT_EQ(get32(bytes, 16), 2u);
    // Entry size: both names plus 30.
    EXPECT_EQ(get32(bytes, 20), folder.longName.size() + 30);

    // parse returns every field that was written, with the folder before the link even though it
    // was given second; its stored index stays 1.
    const auto read = MenuOrderValue::parse(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    const MenuOrderEntry& f = (*read)[0];
    const MenuOrderEntry& l = (*read)[1];
    EXPECT_EQ(f.longName, "工具");
    EXPECT_EQ(f.index, 1);
    EXPECT_TRUE(f.isFolder());
    EXPECT_EQ(l.longName, link.longName);
    EXPECT_EQ(l.shortName, link.shortName);
    EXPECT_EQ(l.index, 0);
    EXPECT_EQ(l.fileSize, 77u);
    EXPECT_EQ(l.date, 0x5A21);
    EXPECT_EQ(l.time, 0x6001);
    EXPECT_EQ(l.attributes, MenuOrderEntry::kArchiveAttribute);

    // A hex round trip gives back the same bytes, while a non-hex digit or an odd number of digits
    // is refused.
    const auto hex = MenuOrderValue::fromHex(MenuOrderValue::toHex(bytes));
    ASSERT_TRUE(hex);
    EXPECT_EQ(*hex, bytes);
    EXPECT_FALSE(MenuOrderValue::fromHex("0g"));
    EXPECT_FALSE(MenuOrderValue::fromHex("abc"));
}

TEST(MenuOrderValueTest, TheThreeNameLayoutsGiveLongAndShortNames) {
    // ANSI long name, then the ANSI short name.
    const std::string plain = entry(0, 0x32, 0x20, std::string("Long name.url\0\0LONGNA~1.URL\0", 28));
    // A UTF-16 first name (type bit 0x04), then an ANSI short name.
    const std::string wide = entry(1, 0x36, 0x20, utf16(u"中文.url") + std::string("ZHONGW~1.URL\0", 13));
    // A short name, then an extension block of version 3 holding the UTF-16 long name 20 bytes on.
    std::string block;
    put16(block, 0x26);
    put16(block, 3);
    put32(block, 0xBEEF0004);
    block += std::string(12, '\x01');
    block += utf16(u"Ünïcode folder");
    const std::string extended = entry(2, 0x31, 0x10, std::string("UNICOD~1\0\0", 10) + block);

    // value() wraps the three records in a correct header, so only their name layouts differ.
    const auto read = MenuOrderValue::parse(value({plain, wide, extended}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[0].longName, "Long name.url");
    EXPECT_EQ((*read)[0].shortName, "LONGNA~1.URL");
    EXPECT_EQ((*read)[1].longName, "中文.url");
    EXPECT_EQ((*read)[1].shortName, "ZHONGW~1.URL");
    EXPECT_EQ((*read)[2].longName, "Ünïcode folder");
    EXPECT_EQ((*read)[2].shortName, "UNICOD~1");
    EXPECT_TRUE((*read)[2].isFolder());
}

// The good value has two records, and each bad case changes one field of it or cuts it short.
TEST(MenuOrderValueTest, ValuesThatDoNotHoldTogetherAreMalformedNeverReadPastTheEnd) {
    const std::string good = value({entry(0, 0x32, 0x20, std::string("a.url\0b\0", 8)),
                                    entry(1, 0x31, 0x10, std::string("dir\0\0", 5))});
    ASSERT_TRUE(MenuOrderValue::parse(good));

    std::string zeroSize = good;
    // Bytes 20 to 23 hold the first record's size, which is zeroed here.
    zeroSize.replace(20, 4, std::string(4, '\0'));
    std::string pastEnd = good;
    // Setting the size's low bytes to 0x7F7F makes the first record reach past the end of the
    // value.
    pastEnd[20] = '\x7F';
    pastEnd[21] = '\x7F';
    std::string countPastEnd = good;
    // The count at byte 16 becomes 9 while only two records exist.
    countPastEnd[16] = '\x09';
    std::string hugeCount = good;
    hugeCount.replace(16, 4, std::string(4, '\xFF'));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"header only in part", good.substr(0, 19)},
                 {"entry size 0", zeroSize},
                 {"entry size past the end", pastEnd},
                 {"count past the end", countPastEnd},
                 {"count of 4 billion", hugeCount}};
    for (const Case& c : cases)
        EXPECT_FALSE(MenuOrderValue::parse(c.bytes)) << c.what;
    // Every cut of a good value is either malformed or shorter reading; none reads outside the bytes.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(MenuOrderValue::parse(good.substr(0, n))) << "cut at " << n;
}
