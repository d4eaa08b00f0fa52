/*
 * Tests for which locale names the interface accepts and how the interface locale and the language
 * file folder are chosen. InterfaceLocale::parse turns a name into an optional locale that gives
 * POSIX, BCP 47 and Accept-Language forms of the same name. InterfaceLocale::choose takes the
 * locale that a loaded language file names, read through Lang::languageLocale, and otherwise
 * returns builtin(), whose POSIX name is zh_CN. LanguageFolder lists the .lng files of one folder
 * and turns a stored name into a path only when the name is one of those files. Each test writes
 * its files into a TempDir.
 */
#include "lang/InterfaceLocale.h"
#include "lang/Lang.h"
#include "lang/LanguageFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarnel {
namespace {

using test::TempDir;

// A case whose posix is nullopt must be refused, and its other fields are then never read. The
// accepted names show the normalising: " EN_us " is trimmed, its language lower-cased and its
// region upper-cased to give en_US, en-US and "en-US,en", where Accept-Language lists the full tag
// and then the bare language. "pt-br" shows that a hyphen is read as the separator, and es_419
// shows that a region may be three digits. Refused inputs include one- and four-letter languages,
// a trailing separator, a three-letter or mixed region, a third part, path parts, embedded spaces,
// line ends and non-ASCII text.
TEST(InterfaceLocaleTest, ParsesOnlyPlainLocaleNames) {
    struct Case {
        const char* name;
        std::optional<std::string> posix; // nothing: refused
        std::string bcp47;
        std::string acceptLanguage;
    };
    const std::vector<Case> cases = {
        {"zh_CN", "zh_CN", "zh-CN", "zh-CN,zh"},
        {"en", "en", "en", "en"},
        {"pt-br", "pt_BR", "pt-BR", "pt-BR,pt"},
        {" EN_us ", "en_US", "en-US", "en-US,en"},
        {"es_419", "es_419", "es-419", "es-419,es"},
        {"", std::nullopt, "", ""},
        {"e", std::nullopt, "", ""},
        {"engl", std::nullopt, "", ""},
        {"en_", std::nullopt, "", ""},
        {"en_USA", std::nullopt, "", ""},
        {"en_U1", std::nullopt, "", ""},
        {"en_US_x", std::nullopt, "", ""},
        {"../en", std::nullopt, "", ""},
        {"en --no-sandbox", std::nullopt, "", ""},
        {"zh_CN\r\n", std::nullopt, "", ""},
        {"中文", std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto locale = InterfaceLocale::parse(c.name);
        // ASSERT rather than EXPECT, so that a wrongly accepted or refused name stops this case
        // before locale is dereferenced.
        ASSERT_EQ(locale.has_value(), c.posix.has_value());
        if (!locale)
            continue;
        EXPECT_EQ(locale->posixName(), *c.posix);
        EXPECT_EQ(locale->bcp47Name(), c.bcp47);
        EXPECT_EQ(locale->acceptLanguage(), c.acceptLanguage);
    }
}

// A fresh Lang with no file gives zh_CN, and loading a file with Locale=en_US under [Language]
// makes choose follow that file. Each bad file is loaded after the en_US one, so the comparison
// with builtin() also shows that the earlier locale does not linger after a reload.
TEST(InterfaceLocaleTest, TheLanguageFileNamesTheLocaleElseItIsChinese) {
    TempDir dir;
    Lang lang;
    EXPECT_EQ(InterfaceLocale::choose(lang.languageLocale()).posixName(), "zh_CN");

    TempDir::writeFile(dir / "en.lng",
                       "; x\r\n[Language]\r\nLocale=en_US\r\n[StringTable]\r\n62200=Browser\r\n");
    lang.SetLanguageActive(true);
    ASSERT_TRUE(lang.LoadLanguageFile(dir / "en.lng"));
    EXPECT_EQ(InterfaceLocale::choose(lang.languageLocale()).posixName(), "en_US");

    // A file that names no locale, or one that is not a locale name, keeps the built-in one.
    for (const char* file :
         {"; x\r\n[StringTable]\r\n62200=Browser\r\n", "; x\r\n[Language]\r\nLocale=en/../../etc\r\n"}) {
        TempDir::writeFile(dir / "other.lng", file);
        lang.SetLanguageActive(true);
        ASSERT_TRUE(lang.LoadLanguageFile(dir / "other.lng"));
        EXPECT_EQ(InterfaceLocale::choose(lang.languageLocale()), InterfaceLocale::builtin()) << file;
    }
}

// The folder holds two regular .lng files, a directory named Sub.lng and a .txt file, with another
// .lng file one level up. names() lists only the regular .lng files in sorted order (Deutsch
// before English), and a missing folder gives an empty list rather than an error. resolve returns
// the full path only for an exact listed name. Names without the extension, other extensions, the
// directory, an absent file, relative or absolute paths with either separator, and names that are
// nothing but the extension all give no value.
TEST(LanguageFolderTest, ListsLanguageFilesAndResolvesOnlyTheirPlainNames) {
    TempDir dir;
    const auto folder = dir / "lang";
    std::filesystem::create_directories(folder / "Sub.lng");
    TempDir::writeFile(folder / "English.lng", "x");
    TempDir::writeFile(folder / "Deutsch.lng", "x");
    TempDir::writeFile(folder / "notes.txt", "x");
    TempDir::writeFile(dir / "Outside.lng", "x");
    const LanguageFolder languages(folder);

    EXPECT_EQ(languages.names(), (std::vector<std::string>{"Deutsch.lng", "English.lng"}));
    EXPECT_EQ(LanguageFolder(dir / "missing").names(), std::vector<std::string>{});

    EXPECT_EQ(languages.resolve("English.lng"), folder / "English.lng");
    // What a stored value may not reach: files elsewhere, other kinds of file, folders, nothing at all.
    for (const char* name : {"", "English", "notes.txt", "Sub.lng", "Missing.lng", "../Outside.lng",
                             "/etc/Outside.lng", "..\\Outside.lng", ".lng", "...lng"})
        EXPECT_FALSE(languages.resolve(name)) << name;
}

} // namespace
} // namespace tarnel
