/*
 * Tests for the language layer and the shipped English file. LanguageFile scans the raw bytes of
 * an .lng file for the value under a section and key, and can cut text to a number of characters.
 * Lang joins the built-in texts from BuiltinStrings with an on/off flag and a loaded file. It
 * answers string ids, dialog captions and controls, and menu texts, and falls back to the built-in
 * text where the file has no value. A file is read only if SetLanguageActive(true) was called
 * before LoadLanguageFile. The last tests load Resource/lang/English.lng and check it against the
 * menu layouts and the built-in strings.
 */
#include "base/CommandTable.h"
#include "frame/MenuLayout.h"
#include "lang/BuiltinStrings.h"
#include "lang/Lang.h"
#include "lang/LanguageFile.h"
#include "lang/StringIds.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarnel {
namespace {

using test::TempDir;

// expected as nullopt means that find must report the key as absent, while an empty string means
// that the key is present with an empty value.
struct ScanCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

// These cases pin down the scan rules. A header counts only alone on its line, and a key counts
// only on a line after its header and before the next header; a value that ends in ] does not end
// the section. Section and key names match case-sensitively and in full, and only at the start of
// a line. The value is everything after the first =, kept raw with no escape expansion. The first
// matching line wins, and only the first section of a name is searched. CRLF and LF line ends both
// work, and the last line may have no line end.
TEST(LanguageFileTest, FindsSectionsAndKeysByTheFileRules) {
    const std::vector<ScanCase> cases = {
        {"header on line 1, key on line 2", "[DialogKey]\r\nCaption=Keys\r\n", "DialogKey", "Caption",
         "Keys"},
        {"key on the header's own line", "[DialogKey]Caption=Keys\r\n", "DialogKey", "Caption", std::nullopt},
        {"key line before the header", "Caption=Keys\r\n[DialogKey]\r\n", "DialogKey", "Caption",
         std::nullopt},
        {"combo value kept raw", "[D]\r\n1200=\\nOne\\nTwo\r\n", "D", "1200", "\\nOne\\nTwo"},
        {"key after a value ending in ]", "[A]\r\n1=x]\r\n2=y\r\n[B]\r\n3=z\r\n", "A", "2", "y"},
        {"key after the next header", "[A]\r\n1=x]\r\n2=y\r\n[B]\r\n3=z\r\n", "A", "3", std::nullopt},
        {"key of the next section", "[A]\r\n1=x]\r\n2=y\r\n[B]\r\n3=z\r\n", "B", "3", "z"},
        {"last line without line end", "[A]\r\n1=x\r\n2=end", "A", "2", "end"},
        {"LF-only line ends", "[A]\n1=x\n2=y\n[B]\n2=z\n", "A", "2", "y"},
        {"LF-only, last line open", "[A]\n1=x\n2=y", "A", "2", "y"},
        {"section name is case-sensitive", "[A]\r\nCaption=x\r\n", "a", "Caption", std::nullopt},
        {"key name is case-sensitive", "[A]\r\nCaption=x\r\n", "A", "caption", std::nullopt},
        {"key must be the whole name", "[A]\r\n10=ten\r\n1=one\r\n", "A", "1", "one"},
        {"key must start its line", "[A]\r\nx 1=y\r\n", "A", "1", std::nullopt},
        {"value keeps later equals signs", "[A]\r\n1=a=b\r\n", "A", "1", "a=b"},
        {"present but empty", "[A]\r\n1=\r\n2=y\r\n", "A", "1", ""},
        {"first matching line wins", "[A]\r\n1=first\r\n1=second\r\n", "A", "1", "first"},
        {"first occurrence of the section", "[A]\r\n1=one\r\n[A]\r\n2=two\r\n", "A", "2", std::nullopt},
        {"missing section", "[A]\r\n1=one\r\n", "B", "1", std::nullopt},
        {"header without any following line", "[A]", "A", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageFile file(c.file);
        const auto found = file.find(c.section, c.key);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(std::string(*found), *c.expected);
        }
    }
}

// cutToCharacters counts UTF-8 characters, not bytes. A limit of 2 on three-byte characters keeps
// 6 bytes, and "a您b真" with a limit of 3 keeps a, 您 and b (5 bytes). A limit of 0 gives an empty
// string, and a limit beyond the length returns the text unchanged.
TEST(LanguageFileTest, CutsAtCharacterBoundaries) {
    struct Cut {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::vector<Cut> cases = {
        {"abcdef", 3, "abc"},        {"abc", 3, "abc"},     {"abc", 10, "abc"}, {"abc", 0, ""},
        {"您真的要退出", 2, "您真"}, {"a您b真", 3, "a您b"}, {"↑↓←→", 1, "↑"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.limit));
        EXPECT_EQ(std::string(LanguageFile::cutToCharacters(c.text, c.limit)), c.expected);
    }
}

// load gives an empty result both for a missing file and for a zero-byte one, so an empty file is
// handled as no file at all.
TEST(LanguageFileTest, LoadRejectsMissingAndEmptyFiles) {
    TempDir dir;
    EXPECT_FALSE(LanguageFile::load(dir / "none.lng"));
    TempDir::writeFile(dir / "empty.lng", "");
    EXPECT_FALSE(LanguageFile::load(dir / "empty.lng"));
    TempDir::writeFile(dir / "one.lng", "[A]\r\n1=x\r\n");
    const auto file = LanguageFile::load(dir / "one.lng");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("A", "1"), "x");
}

// A layer of its own with a file written into a temp folder.
class LangTest : public ::testing::Test {
  protected:
    // activate writes the bytes, sets the flag and only then loads, because LoadLanguageFile does
    // not read while the flag is off. It returns the load result so that tests can ASSERT on it.
    bool activate(const std::string& bytes) {
        TempDir::writeFile(dir / "test.lng", bytes);
        lang.SetLanguageActive(true);
        return lang.LoadLanguageFile(dir / "test.lng");
    }

    TempDir dir;
    Lang lang;
};

// With the flag off, the load returns false and id 133 keeps its built-in text. A missing or empty
// file also fails and turns the flag back off, which is why the flag is set again before each
// later load. Turning the flag off and loading an empty path drops the earlier file, so the
// strings return to their built-in texts and dialog controls get no translation.
TEST_F(LangTest, MissingEmptyOrUnflaggedFileLeavesTheBuiltInTexts) {
    TempDir::writeFile(dir / "full.lng", "; test\r\n[StringTable]\r\n133=Quit?\r\n");

    // The flag is off: the file is not read.
    EXPECT_FALSE(lang.LoadLanguageFile(dir / "full.lng"));
    EXPECT_EQ(lang.LoadLangString(133), "您真的要退出 Tarnel 吗?");

    lang.SetLanguageActive(true);
    EXPECT_FALSE(lang.LoadLanguageFile(dir / "missing.lng"));
    EXPECT_FALSE(lang.LanguageActive());
    EXPECT_EQ(lang.LoadLangString(133), "您真的要退出 Tarnel 吗?");

    TempDir::writeFile(dir / "empty.lng", "");
    lang.SetLanguageActive(true);
    EXPECT_FALSE(lang.LoadLanguageFile(dir / "empty.lng"));
    EXPECT_FALSE(lang.LanguageActive());

    // A good file works, and switching back drops it.
    lang.SetLanguageActive(true);
    EXPECT_TRUE(lang.LoadLanguageFile(dir / "full.lng"));
    EXPECT_EQ(lang.LoadLangString(133), "Quit?");
    lang.SetLanguageActive(false);
    EXPECT_FALSE(lang.LoadLanguageFile({}));
    EXPECT_EQ(lang.LoadLangString(133), "您真的要退出 Tarnel 吗?");
    EXPECT_FALSE(lang.translateControl("DialogKey", 1105));
}

// String-table values expand the escapes \n and \r\n into real line ends. An id found neither in
// the file nor among the built-in texts, such as 1, gives an empty string.
TEST_F(LangTest, StringTableValuesExpandLineEscapesAndFallBack) {
    ASSERT_TRUE(activate("; English\r\n"
                         "[StringTable]\r\n"
                         "133=Really\\nquit?\r\n"
                         "120=A\\r\\nB\r\n"
                         "61348=\r\n"
                         "[MenuMain]\r\n"
                         "132=Close all\r\n"));
    EXPECT_EQ(lang.LoadLangString(133), "Really\nquit?");
    EXPECT_EQ(lang.LoadLangString(120), "A\r\nB");
    // Empty value and missing key both keep the built-in text; 132 is in another section.
    EXPECT_EQ(lang.LoadLangString(61348), "无");
    EXPECT_EQ(lang.LoadLangString(132), "您真的要关闭所有窗口吗?");
    EXPECT_EQ(lang.LoadLangString(1), "");
}

// Ids named by str:: constants resolve like numeric keys: the file's 62000 and 62020 are the
// values returned for kAddressBarName and kAskRunListedProgram, and the %1 placeholder passes
// through untouched.
TEST_F(LangTest, TheWindowsOwnTextsTakeTheLanguageFile) {
    ASSERT_TRUE(activate("x\r\n[StringTable]\r\n"
                         "62000=Address bar\r\n"
                         "62020=The list names a program:\\n%1\\n\\nRun it?\r\n"));
    EXPECT_EQ(lang.LoadLangString(str::kAddressBarName), "Address bar");
    EXPECT_EQ(lang.LoadLangString(str::kAskRunListedProgram), "The list names a program:\n%1\n\nRun it?");
    // Not in the file: the built-in text as the window showed it before it had an id.
    EXPECT_EQ(lang.LoadLangString(str::kScriptErrorStatus), "脚本错误: %1 (%2:%3)");
    EXPECT_EQ(lang.LoadLangString(str::kAddressLabel), " 地址 ");
}

// languageString returns only the file's own value and gives nullopt when the file lacks it, while
// LoadLangString falls back to the built-in text. For kPageForward the first call gives nothing
// and the second gives the built-in text.
TEST_F(LangTest, ALanguageFileReplacesTheNewerWindowTexts) {
    // Titles, option lists and the page menu's texts: the file's own value is told apart from the built-in.
    ASSERT_TRUE(activate("x\r\n[StringTable]\r\n"
                         "62200=Browser\r\n"
                         "62211=At the end\r\n"
                         "62240=Go back\r\n"));
    EXPECT_EQ(lang.LoadLangString(str::kAppTitle), "Browser");
    EXPECT_EQ(lang.LoadLangString(str::kSequenceTail), "At the end");
    EXPECT_EQ(lang.LoadLangString(str::kPageBack), "Go back");
    EXPECT_EQ(lang.languageString(str::kPageBack), "Go back");
    EXPECT_EQ(lang.languageString(str::kPageForward), std::nullopt);
    EXPECT_EQ(lang.LoadLangString(str::kPageForward), "前进");
    EXPECT_EQ(lang.LoadLangString(str::kNewBlankPage), "空白页");
}

// The block runs from kAddressBarName up to, but not including, kAddressBarName + 300, and
// findCommand must return null for each built-in id in it. The check that inBlock is above 0 keeps
// the test from passing with nothing checked if that block held no entries.
TEST(BuiltinStringsTest, TheWindowsOwnBlockHoldsNoCommandId) {
    // Command ids are looked up as strings too: a command in this block would show a window text as its
    // menu item, or the other way round.
    int inBlock = 0;
    for (const auto& entry : BuiltinStrings::all()) {
        if (entry.id < str::kAddressBarName || entry.id >= str::kAddressBarName + 300)
            continue;
        ++inBlock;
        EXPECT_EQ(findCommand(entry.id), nullptr) << entry.id;
    }
    EXPECT_GT(inBlock, 0);
}

// The value is 600 copies of a three-byte character. String-table lookups cut it to 512 characters
// (1536 bytes), and menu bar text, read from key X0 of [MenuMain], to 63 characters (189 bytes).
// The fallback is returned for a missing key and obeys the same limit, so "fallback" with a limit
// of 4 gives "fall". A missing section with no fallback gives an empty string.
TEST_F(LangTest, LookupCutsToTheLimitAndFallsBack) {
    std::string longValue;
    for (int i = 0; i < 600; ++i)
        longValue += "您";
    ASSERT_TRUE(
        activate("x\r\n[StringTable]\r\n1=" + longValue + "\r\n[MenuMain]\r\nX0=" + longValue + "\r\n"));

    const std::string cut = lang.LookupLanguageValue("StringTable", "1");
    EXPECT_EQ(cut.size(), 512u * 3);
    EXPECT_EQ(lang.LoadLangString(1).size(), 512u * 3);
    EXPECT_EQ(lang.menuBarText(0)->size(), 63u * 3);
    EXPECT_EQ(lang.LookupLanguageValue("StringTable", "2", "fallback"), "fallback");
    EXPECT_EQ(lang.LookupLanguageValue("StringTable", "2", "fallback", 4), "fall");
    EXPECT_EQ(lang.LookupLanguageValue("Nope", "1"), "");
}

// dialogCaption reads the Caption key and gives no value when a dialog lacks one. In
// translateControl, a value that begins with an escaped \n is a list: the rest is split at each
// further \n, keeping empty items between and after, so "\nOne\n\nThree\n" gives One, "", Three,
// "". Any other value is a label, with its \r\n escapes expanded.
TEST_F(LangTest, DialogControlsTakeTextsListsAndStandardButtons) {
    ASSERT_TRUE(activate("; dialogs\r\n"
                         "[StringGeneral]\r\n"
                         "1=OK\r\n"
                         "2=Can\\ncel\r\n"
                         "[DialogStartProp]\r\n"
                         "Caption=Start\r\n"
                         "1105=Blank\\r\\npage\r\n"
                         "1200=\\nOne\\nTwo\r\n"
                         "1201=\\nOne\\n\\nThree\\n\r\n"
                         "1202=\r\n"
                         "5=not a standard button\r\n"));
    EXPECT_EQ(lang.dialogCaption("DialogStartProp"), "Start");
    EXPECT_FALSE(lang.dialogCaption("DialogKey"));

    const auto label = lang.translateControl("DialogStartProp", 1105);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isList);
    EXPECT_EQ(label->text, "Blank\r\npage");

    const auto combo = lang.translateControl("DialogStartProp", 1200);
    ASSERT_TRUE(combo);
    EXPECT_TRUE(combo->isList);
    EXPECT_EQ(combo->items, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(lang.translateControl("DialogStartProp", 1201)->items,
              (std::vector<std::string>{"One", "", "Three", ""}));

    // An empty value (1202) and a missing key (1203) both give no translation, so the control
    // keeps its own text.
    EXPECT_FALSE(lang.translateControl("DialogStartProp", 1202));
    EXPECT_FALSE(lang.translateControl("DialogStartProp", 1203));

    // Ids below 10 come from the shared section, as written; the dialog's own key 5 is never used.
    EXPECT_EQ(lang.translateControl("DialogStartProp", 1)->text, "OK");
    EXPECT_EQ(lang.translateControl("DialogKey", 2)->text, "Can\\ncel");
    EXPECT_FALSE(lang.translateControl("DialogStartProp", 5));
    EXPECT_FALSE(lang.translateControl("DialogStartProp", 0));
}

// popupPathKey writes X before each index, so {1, 3} gives "X1X3" and an empty path gives "".
// menuPopupText looks up that key in the named section, and menuCommandText uses the decimal
// command id; both expand \t. Sections stay apart, so 32891 in [MenuMain] is not found in
// [MenuTab]. menuBarText(n) reads X<n> of [MenuMain], the top-level popup at position n, and gives
// nothing where that key is missing.
TEST_F(LangTest, MenusAreKeyedByCommandIdAndPopupPath) {
    const int second[] = {1};
    const int nested[] = {1, 3};
    EXPECT_EQ(Lang::popupPathKey(nested), "X1X3");
    EXPECT_EQ(Lang::popupPathKey({}), "");

    ASSERT_TRUE(activate("; menus\r\n"
                         "[MenuMain]\r\n"
                         "X1=&Edit\r\n"
                         "X1X3=&Find\\tCtrl+F\r\n"
                         "32891=New &Window\\tCtrl+N\r\n"
                         "[MenuTab]\r\n"
                         "X1=Tab popup\r\n"));
    EXPECT_EQ(lang.menuPopupText("MenuMain", second), "&Edit");
    EXPECT_EQ(lang.menuPopupText("MenuMain", nested), "&Find\tCtrl+F");
    EXPECT_EQ(lang.menuPopupText("MenuTab", second), "Tab popup");
    EXPECT_EQ(lang.menuCommandText("MenuMain", 32891), "New &Window\tCtrl+N");
    EXPECT_FALSE(lang.menuCommandText("MenuTab", 32891));
    EXPECT_EQ(lang.menuBarText(1), "&Edit");
    EXPECT_FALSE(lang.menuBarText(2));
}

// Three reader threads read id 133 while the main thread switches the flag and reloads 50 times.
// On even i the file loads; on odd i the flag is off, so the load drops the file. Each read must
// be exactly the file text or the built-in text, and any other result, such as a partial or empty
// string, is counted in bad. The test expects Lang to guard its state against reads that run
// during a reload.
TEST_F(LangTest, ReadersSeeWholeTextsWhileTheFileIsReloaded) {
    ASSERT_TRUE(activate("x\r\n[StringTable]\r\n133=Quit?\r\n"));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                const std::string text = lang.LoadLangString(133);
                if (text != "Quit?" && text != "您真的要退出 Tarnel 吗?")
                    ++bad;
            }
        });
    for (int i = 0; i < 50; ++i) {
        lang.SetLanguageActive(i % 2 == 0);
        lang.LoadLanguageFile(dir / "test.lng");
    }
    stop = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(bad, 0);
}

// Both a Lang with the flag off and one whose file holds only an unrelated id must return each
// entry's built-in text, so a loaded file changes nothing for ids it lacks. The set makes any
// repeated id fail, and every text must be non-empty.
TEST(BuiltinStringsTest, EveryIdYieldsItsBuiltInTextWhateverTheLayer) {
    TempDir dir;
    TempDir::writeFile(dir / "other.lng", "x\r\n[StringTable]\r\n999999=unrelated\r\n");
    Lang off;
    Lang on;
    on.SetLanguageActive(true);
    ASSERT_TRUE(on.LoadLanguageFile(dir / "other.lng"));

    std::set<int> ids;
    for (const auto& entry : BuiltinStrings::all()) {
        SCOPED_TRACE(entry.id);
        EXPECT_TRUE(ids.insert(entry.id).second);
        EXPECT_FALSE(entry.text.empty());
        EXPECT_EQ(off.LoadLangString(entry.id), entry.text);
        EXPECT_EQ(on.LoadLangString(entry.id), entry.text);
    }
    EXPECT_GT(ids.size(), 100u);
}

// Id 144 gives an empty text and contains(0) is false, so asking for an id that is not in the
// table returns empty rather than failing.
TEST(BuiltinStringsTest, TextsMatchTheirDocumentedWording) {
    const std::vector<std::pair<int, std::string>> expected = {
        {133, "您真的要退出 Tarnel 吗?"},
        {61348, "无"},
        {145, "星期日"},
        {151, "星期六"},
        {61303, "无法创建群组, 无法在名称中使用 \\ / : * ? \" < > |"},
        {61349, "这可能是一个 \"漏洞欺骗\" 地址"},
        {109, "选择路径:  "},
        {61239, "↑"},
        {769, "无效"},
        {774, "很快"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(BuiltinStrings::text(id), text) << id;
    EXPECT_TRUE(BuiltinStrings::text(144).empty());
    EXPECT_FALSE(BuiltinStrings::contains(0));
}

// Whether text holds a CJK character (ideographs, their punctuation and full-width forms).
bool hasCjk(std::string_view text) {
    // The lead byte sets the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three, else
    // four. The lead keeps its low bits (mask 0x3F >> (length - 1)), and each following byte
    // shifts in 6 more. For example, 您 is E6 82 A8: 6, then (6 << 6) | 0x02 = 0x182, then (0x182
    // << 6) | 0x28 = 0x60A8, which falls in the first range. The inner loop stops at the end of
    // the text if a sequence is cut short.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if ((code >= 0x3000 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0xFF00 && code <= 0xFFEF))
            return true;
        i += length;
    }
    return false;
}

// Every popup (by its path) and every command of layout has an English text in section.
void expectMenuCovered(const Lang& english, const char* section, const MenuLayout& layout,
                       std::vector<int>& path) {
    // A depth-first walk in which path holds the index of each popup at each level. The index is
    // pushed before the lookup and the recursion and popped after, so each sibling popup gets its
    // own key; items that are neither popups nor commands are skipped. Each text must exist and
    // hold no CJK character.
    for (std::size_t i = 0; i < layout.children.size(); ++i) {
        const MenuLayout& item = layout.children[i];
        if (item.kind == MenuLayout::Kind::Popup) {
            path.push_back(static_cast<int>(i));
            const auto text = english.menuPopupText(section, path);
            EXPECT_TRUE(text && !hasCjk(*text)) << section << " " << Lang::popupPathKey(path);
            expectMenuCovered(english, section, item, path);
            path.pop_back();
        } else if (item.kind == MenuLayout::Kind::Command) {
            const auto text = english.menuCommandText(section, item.id);
            EXPECT_TRUE(text && !hasCjk(*text)) << section << " " << item.id;
        }
    }
}

// The file is found relative to this source file, so the test depends on the source tree's layout.
// languageString is used for the built-in strings, rather than LoadLangString, so that a string
// missing from the file shows as nullopt instead of being hidden by the Chinese fallback.
TEST(ShippedEnglishTest, CoversEveryMenuItemAndEveryChineseString) {
    EXPECT_TRUE(hasCjk("新建群组 (1)"));
    EXPECT_TRUE(hasCjk("a，b"));
    EXPECT_FALSE(hasCjk("Tarnel → ← é"));

    Lang english;
    english.SetLanguageActive(true);
    ASSERT_TRUE(english.LoadLanguageFile(std::filesystem::path(__FILE__).parent_path() /
                                         "../../Resource/lang/English.lng"));
    std::vector<int> path;
    expectMenuCovered(english, "MenuMain", mainMenuLayout(), path);
    expectMenuCovered(english, "MenuTab", tabMenuLayout(), path);
    expectMenuCovered(english, "MenuTray", trayMenuLayout(), path);
    expectMenuCovered(english, "MenuDragImage", dragImageMenuLayout(), path);
    expectMenuCovered(english, "MenuDragLink", dragLinkMenuLayout(), path);
    expectMenuCovered(english, "MenuDragText", dragTextMenuLayout(), path);

    for (const BuiltinStrings::Entry& entry : BuiltinStrings::all()) {
        if (!hasCjk(entry.text))
            continue;
        const auto text = english.languageString(entry.id);
        EXPECT_TRUE(text && !hasCjk(*text)) << entry.id;
    }
}

// Every \n in the shipped file must follow a \r, and the ASSERT stops at the first bare one. The
// file must give different texts for ids 120, 61333 and 61348, the dialog's controls 1105 to 1111
// and 1203, and one menu bar text per top-level child of the main menu layout.
TEST(ShippedEnglishTest, IsACrLfFileWithTheStartUpTexts) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../Resource/lang/English.lng";
    const std::string bytes = TempDir::readFile(path);
    ASSERT_FALSE(bytes.empty()) << path;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }

    Lang english;
    english.SetLanguageActive(true);
    ASSERT_TRUE(english.LoadLanguageFile(path));
    EXPECT_EQ(english.LoadLangString(133), "Do you really want to quit Tarnel?");
    for (int id : {120, 61333, 61348})
        EXPECT_NE(english.LoadLangString(id), BuiltinStrings::text(id)) << id;
    EXPECT_EQ(english.translateControl("DialogStartProp", 1)->text, "OK");
    EXPECT_EQ(english.translateControl("DialogStartProp", 2)->text, "Cancel");
    for (int id = 1105; id <= 1111; ++id)
        EXPECT_TRUE(english.translateControl("DialogStartProp", id)) << id;
    EXPECT_TRUE(english.translateControl("DialogStartProp", 1203));
    EXPECT_EQ(english.dialogCaption("DialogOptions"), "Tarnel Options");
    EXPECT_EQ(english.languageLocale(), "en_US");
    // One text per menu bar button, and none for a button that does not exist.
    const int buttons = static_cast<int>(tarnel::mainMenuLayout().children.size());
    for (int position = 0; position < buttons; ++position)
        EXPECT_TRUE(english.menuBarText(position)) << position;
    EXPECT_FALSE(english.menuBarText(buttons));

    // Every string-table key names a string the program has.
    const std::string header = "[StringTable]\r\n";
    ASSERT_NE(bytes.find(header), std::string::npos);
    std::istringstream lines(bytes.substr(bytes.find(header) + header.size()));
    std::string line;
    int keys = 0;
    // The keys are read from the line after [StringTable] up to the next line that starts with [.
    // getline leaves the \r on each line, but only the part before = is parsed. A key that is not
    // a number makes stoi throw, which fails the test.
    while (std::getline(lines, line) && !line.starts_with("[")) {
        const int id = std::stoi(line.substr(0, line.find('=')));
        EXPECT_TRUE(BuiltinStrings::contains(id)) << line;
        ++keys;
    }
    EXPECT_GT(keys, 50);
}

} // namespace
} // namespace tarnel
