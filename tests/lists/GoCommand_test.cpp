/*
 * Tests the address bar decisions. DecideGo maps typed text and modifier keys to an action kind
 * and URL, DecidePick handles an entry picked from a list, and TryOpenOutside decides whether text
 * goes to a program outside the browser. The fixture supplies a GoContext with two aliases, two
 * keyword engines, a fixed environment and a program folder, which DecideGo consults. The file
 * also covers percent-variable expansion, the typed-URL history with its registry storage, and the
 * alias table with its INI storage.
 */
#include "lists/GoCommand.h"

#include "lists/AliasTable.h"
#include "lists/TypedUrlHistory.h"
#include "platform/IniRegistry.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// GoKeys fields are given in the order Ctrl, Shift, Alt.
constexpr GoKeys kNone{};
constexpr GoKeys kCtrl{true, false, false};
constexpr GoKeys kShift{false, true, false};
constexpr GoKeys kCtrlShift{true, true, false};
constexpr GoKeys kAlt{false, false, true};
constexpr GoKeys kShiftAlt{false, true, true};

// Returns an EnvLookup that answers from the given map and gives nullopt for any other name, so
// results never depend on the real environment.
EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
    // The map is moved into the capture, so the returned function owns its copy.
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

class GoCommandTest : public ::testing::Test {
  protected:
    // Alias g names a search address and ex a bare host; engine gg has %s and wiki %u where the
    // terms go.
    GoCommandTest() {
        aliases.set("g", "http://search.example/");
        aliases.set("ex", "example.org");
        context.aliases = &aliases;
        context.engines = {{"gg", "http://search.example/?q=%s"}, {"wiki", "http://wiki.example/%u/"}};
        context.env = fakeEnv({{"TOOLS", "C:\\tools"}, {"HOME", "/home/me"}});
        context.outside.programFolder = "C:\\Tarnel\\";
    }
    AliasTable aliases;
    GoContext context;
};

TEST_F(GoCommandTest, TypedTextAndKeysGiveTheAction) {
    struct Case {
        std::string text;
        GoKeys keys;
        GoActionKind kind;
        std::string url;
    };
    using K = GoActionKind;
    const Case cases[] = {
        {"   ", kNone, K::Nothing, ""},
        // Aliases: exact name only, and not while Ctrl or Shift completes a name.
        {" g ", kNone, K::Alias, "http://search.example/"},
        {"ex", kNone, K::Alias, "http://example.org"},
        {"G", kNone, K::Search, "G"},
        {"g", kCtrl, K::AffixCompletion, "http://www.g.com"},
        // Keyword search: an engine's name, then the terms.
        {"gg hello world", kNone, K::KeywordSearch, "http://search.example/?q=hello%20world"},
        {"gg    a&b=c#d", kNone, K::KeywordSearch, "http://search.example/?q=a%26b%3Dc%23d"},
        {"wiki 中文", kNone, K::KeywordSearch, "http://wiki.example/%E4%B8%AD%E6%96%87/"},
        {"GG hello", kNone, K::Search, "GG hello"},
        {"zz hello", kNone, K::Search, "zz hello"},
        // Bare names with the affixes.
        {"example", kCtrl, K::AffixCompletion, "http://www.example.com"},
        {"example", kShift, K::AffixCompletion, "http://www.example.net"},
        {"example", kCtrlShift, K::AffixCompletion, "http://www.example.com.cn"},
        // Single words and mail addresses go to the search bar; Shift there highlights.
        {"example", kNone, K::Search, "example"},
        {"example", kShiftAlt, K::Search, "example"},
        {"user@example.com", kNone, K::Search, "user@example.com"},
        {"http://user@example.com", kNone, K::Navigate, "http://user@example.com"},
        // Scheme completion, including host and port.
        {"localhost", kNone, K::SchemeCompletion, "http://localhost"},
        {"localhost:8080", kNone, K::SchemeCompletion, "http://localhost:8080"},
        {"intranet:8080/app/x?y=1", kNone, K::SchemeCompletion, "http://intranet:8080/app/x?y=1"},
        {"[::1]:8080/", kNone, K::SchemeCompletion, "http://[::1]:8080/"},
        {"ftp.example.org", kNone, K::SchemeCompletion, "ftp://ftp.example.org"},
        {"example.com/a b", kNone, K::SchemeCompletion, "http://example.com/a b"},
        {"HTTPS://Example.com", kNone, K::Navigate, "HTTPS://Example.com"},
        // Local paths are navigated as they are when no outside rule takes them.
        {"\\\\server\\share", kNone, K::Navigate, "\\\\server\\share"},
        {"C:\\dir", kNone, K::Navigate, "C:\\dir"},
        // This system's paths open the file they name, never a web host.
        {"/tmp/x.html", kNone, K::Navigate, "file:///tmp/x.html"},
        {"/tmp/x.html", kCtrl, K::Navigate, "file:///tmp/x.html"},
        {"~/a b.html", kNone, K::Navigate, "file:///home/me/a b.html"},
        {"~", kNone, K::Navigate, "file:///home/me/"},
        {"file:///tmp/y.html", kNone, K::Navigate, "file:///tmp/y.html"},
        // An engine error page gives back the address that failed.
        {"res://host.dll/error.htm#http://site/", kNone, K::Navigate, "http://site/"},
        {"res://host.dll/error.htm#file://C:\\a\\b.htm", kNone, K::Navigate, "file:///C:/a/b.htm"},
    };
    for (const auto& c : cases) {
        GoAction a = DecideGo(c.text, c.keys, context);
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.url, c.url) << c.text;
        // Search results use mode 4 when Shift was held and 1 otherwise, and record no history
        // text.
        if (a.kind == K::Search) {
            EXPECT_EQ(a.searchMode, c.keys.shift ? 4 : 1) << c.text;
            EXPECT_EQ(a.historyText, "") << c.text;
        }
    }
}

// DecidePick takes the listed text as it is, without alias, keyword or completion, and keeps a
// trailing space. Only error-page addresses are unwrapped, and blank text or an error page with
// nothing after # gives Nothing.
TEST_F(GoCommandTest, APickedEntryOpensAsListed) {
    struct Case {
        std::string text;
        GoActionKind kind;
        std::string url;
    };
    using K = GoActionKind;
    const Case cases[] = {
        {"g", K::Navigate, "g"}, // no alias, keyword or completion
        {"example.com ", K::Navigate, "example.com "},
        {"res://host.dll/error.htm#http://site/", K::Navigate, "http://site/"},
        {"   ", K::Nothing, ""},
        // An error page that names no address opens nothing.
        {"res://host.dll/error.htm#", K::Nothing, ""},
        {"res://host.dll/error.htm# ", K::Nothing, ""},
    };
    for (const auto& c : cases) {
        const GoAction a = DecidePick(c.text, context);
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.url, c.url) << c.text;
    }
}

TEST_F(GoCommandTest, AliasesCanBeSwitchedOffAndAltAsksForANewWindow) {
    // With useAlias false the alias g is passed over and the text searches; Alt still completes
    // the scheme but also sets newWindow.
    context.useAlias = false;
    EXPECT_EQ(DecideGo("g", kNone, context).kind, GoActionKind::Search);
    GoAction a = DecideGo("example.com", kAlt, context);
    EXPECT_TRUE(a.newWindow);
    EXPECT_EQ(a.url, "http://example.com");
}

TEST_F(GoCommandTest, HistoryGetsForwardSlashesWhileNavigationKeepsTheTypedText) {
    // Navigation uses the text as typed, with backslashes, while historyText stores it with
    // forward slashes.
    GoAction a = DecideGo("file://C:\\a\\b.htm", kNone, context);
    EXPECT_EQ(a.url, "file://C:\\a\\b.htm");
    EXPECT_EQ(a.historyText, "file://C:/a/b.htm");
}

TEST_F(GoCommandTest, CustomAffixesFromTheDomainsSection) {
    TempDir dir;
    TempDir::writeFile(dir / "Tarnel.ini", "[Domains]\nCE1=https://\nCE2=.org\n");
    context.affixes = CompletionAffixes::load(ProfileFile(dir / "Tarnel.ini"));
    EXPECT_EQ(DecideGo("example", kCtrl, context).url, "https://example.org");
    EXPECT_EQ(DecideGo("example", kShift, context).url, "http://www.example.net");
}

TEST_F(GoCommandTest, TypedProgramIsRunOnlyAfterConfirmationAndWithoutShell) {
    // The path holds spaces and a shell operator, and must come back as a program run that asks
    // first.
    GoAction a = DecideGo("C:\\Program Files\\app & del x.EXE", kNone, context);
    ASSERT_EQ(a.kind, GoActionKind::Outside);
    EXPECT_EQ(a.outside.kind, OutsideKind::RunProgram);
    EXPECT_TRUE(a.outside.needsConfirmation);
    // One argument, exactly the path: no splitting, no shell to read the '&'.
    ASSERT_EQ(a.outside.argv.size(), 1u);
    EXPECT_EQ(a.outside.argv[0], "C:\\Program Files\\app & del x.EXE");
}

// One row per TryOpenOutside input: the text, where it came from, the openFolderOut setting, and
// the expected kind, confirmation and target.
struct OutsideCase {
    std::string text;
    TextSource source;
    bool openFolderOut;
    OutsideKind kind;
    bool confirm;
    std::string target;
};

TEST(GoCommandOutsideTest, DecisionDependsOnWhereTheTextCameFrom) {
    using O = OutsideKind;
    const auto T = TextSource::Typed;
    const auto P = TextSource::Page;
    const OutsideCase cases[] = {
        {"C:\\tools\\setup.exe", T, false, O::RunProgram, true, "C:\\tools\\setup.exe"},
        {"%TOOLS%\\setup.exe", T, false, O::RunProgram, true, "C:\\tools\\setup.exe"},
        {".\\helper.exe", T, false, O::RunProgram, true, "C:\\Tarnel\\helper.exe"},
        // Page text naming a program never runs, in any letter case, and is not opened as a page either.
        {"C:\\tools\\setup.exe", P, false, O::Refused, false, "C:\\tools\\setup.exe"},
        {"c:/Downloads/SETUP.Exe", P, true, O::Refused, false, "c:/Downloads/SETUP.Exe"},
        {"%TOOLS%\\setup.exe", P, false, O::Refused, false, "C:\\tools\\setup.exe"},
        // Folders go to the file manager only with "OpenFolderOut"; from a page only after confirmation.
        {"C:\\dir", T, true, O::ShellOpen, false, "C:\\dir"},
        {"C:\\dir", P, true, O::ShellOpen, true, "C:\\dir"},
        {"\\\\server\\share", P, true, O::ShellOpen, true, "\\\\server\\share"},
        {"SHELL:startup", P, true, O::ShellOpen, true, "SHELL:startup"},
        {"File:///C:/dir/", T, true, O::ShellOpen, false, "File:///C:/dir/"},
        {"C:\\dir", T, false, O::None, false, ""},
        {"C:\\dir\\notes.txt", T, true, O::None, false, ""},
        {"C:x.exe", T, false, O::None, false, ""},
        {"http://example.com/setup.exe", T, true, O::None, false, ""},
    };
    OutsideSettings settings;
    settings.programFolder = "C:\\Tarnel\\";
    const EnvLookup env = fakeEnv({{"TOOLS", "C:\\tools"}});
    // settings is shared across the loop, so openFolderOut is set again for each case.
    for (const auto& c : cases) {
        settings.openFolderOut = c.openFolderOut;
        OutsideDecision d = TryOpenOutside(c.text, c.source, settings, env);
        EXPECT_EQ(d.kind, c.kind) << c.text;
        EXPECT_EQ(d.needsConfirmation, c.confirm) << c.text;
        EXPECT_EQ(d.target, c.target) << c.text;
        // A refused decision must carry no arguments, so nothing can be launched from it.
        if (d.kind == O::Refused) {
            EXPECT_TRUE(d.argv.empty()) << c.text;
        }
    }
}

TEST(GoCommandOutsideTest, DownloadManagerAndFtpProgramTestTheSchemeOnly) {
    OutsideSettings settings;
    settings.ftpOpenType = true;
    settings.managerIndex = true;
    settings.isDownloadType = [](std::string_view t) { return t.ends_with(".zip"); };
    const EnvLookup env = fakeEnv({});
    EXPECT_EQ(TryOpenOutside("http://x/a.zip", TextSource::Page, settings, env).kind,
              OutsideKind::DownloadManager);
    EXPECT_EQ(TryOpenOutside("FTP://x/a", TextSource::Typed, settings, env).kind, OutsideKind::FtpProgram);
    EXPECT_EQ(TryOpenOutside("ftp.example.org", TextSource::Typed, settings, env).kind,
              OutsideKind::FtpProgram);
    EXPECT_EQ(TryOpenOutside("http://x/?u=ftp://y", TextSource::Typed, settings, env).kind,
              OutsideKind::None);
    settings.ftpOpenType = false;
    EXPECT_EQ(TryOpenOutside("ftp://x/a", TextSource::Typed, settings, env).kind, OutsideKind::None);
}

// Each %NAME% found by the lookup is replaced by its value, while unknown names, a lone % and %%
// stay as written. In %NOPE%HOME%, NOPE is unknown, so "%NOPE" is kept and the scan resumes at the
// second %, which pairs with the third to expand HOME.
TEST(GoCommandExpandTest, ExpandsKnownNamesOnceAndKeepsTheRest) {
    const EnvLookup env = fakeEnv({{"A", "one"}, {"HOME", "C:\\Users\\me"}, {"LOOP", "%A%"}});
    EXPECT_EQ(ExpandPercentVars("%A%\\%HOME%", env), "one\\C:\\Users\\me");
    EXPECT_EQ(ExpandPercentVars("%NOPE%HOME%", env), "%NOPEC:\\Users\\me");
    EXPECT_EQ(ExpandPercentVars("100% sure", env), "100% sure");
    EXPECT_EQ(ExpandPercentVars("%%", env), "%%");
    // A value is not expanded again.
    EXPECT_EQ(ExpandPercentVars("%LOOP%", env), "%A%");
    // No fixed buffer: long values come through whole.
    const std::string longValue(5000, 'x');
    EXPECT_EQ(ExpandPercentVars("%L%\\y", fakeEnv({{"L", longValue}})), longValue + "\\y");
}

TEST(TypedUrlHistoryTest, NewestFirstDuplicatesMovedAndCapped) {
    TypedUrlHistory h;
    h.add("http://a.example/");
    h.add("http://b.example/");
    h.add("HTTP://A.example"); // the same address as the first
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"HTTP://A.example", "http://b.example/"}));
    EXPECT_EQ(h.find("http://b.EXAMPLE/"), std::optional<size_t>(1));
    EXPECT_EQ(h.find("http://c.example/"), std::nullopt);

    // After 30 more adds the list is capped, newest first; with site29 at the front and site6 at
    // the back, the 24 newest addresses remain.
    for (int i = 0; i < 30; ++i) {
        h.add("http://site" + std::to_string(i) + ".example/");
    }
    ASSERT_EQ(h.size(), TypedUrlHistory::kMaxEntries);
    EXPECT_EQ(h.entries().front(), "http://site29.example/");
    EXPECT_EQ(h.entries().back(), "http://site6.example/");
    // Blank text and an address with a line break are not added, so site29 stays in front.
    h.add("  ");
    h.add("http://x/\nurl1=evil");
    EXPECT_EQ(h.entries().front(), "http://site29.example/");
}

TEST(TypedUrlHistoryTest, StoredAndReloadedThroughTheRegistry) {
    TempDir dir;
    IniRegistry registry(ProfileFile(dir / "Registry.ini"));
    TypedUrlHistory h;
    for (int i = 0; i < 5; ++i) {
        h.add("http://s" + std::to_string(i) + ".example/");
    }
    // save writes the newest entry as url1, and load reads the values back in the same order.
    h.save(registry);
    EXPECT_EQ(registry.readString(TypedUrlHistory::kRegistryKey, "url1"), "http://s4.example/");

    TypedUrlHistory loaded;
    loaded.load(registry);
    EXPECT_EQ(loaded.entries(), h.entries());

    // A shorter list leaves no old values behind to come back later.
    loaded.removeAt(0);
    loaded.removeAt(0);
    loaded.save(registry);
    TypedUrlHistory again;
    again.load(registry);
    EXPECT_EQ(again.entries(), loaded.entries());
    EXPECT_EQ(registry.readString(TypedUrlHistory::kRegistryKey, "url4"), "");

    // clearStored removes the stored list, so a fresh load finds no entries.
    again.clearStored(registry);
    TypedUrlHistory empty;
    empty.load(registry);
    EXPECT_EQ(empty.size(), 0u);
}

// Names are trimmed before storing and matched case-sensitively; setting an existing name replaces
// its address, so the table keeps 2 entries.
TEST(AliasTableTest, NamesMatchExactlyAndReplace) {
    AliasTable t;
    EXPECT_TRUE(t.set("  news ", "http://news.example/"));
    EXPECT_TRUE(t.set("mail", "http://mail.example/"));
    EXPECT_TRUE(t.set("news", "http://other.example/"));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(*t.find("news"), "http://other.example/");
    EXPECT_EQ(t.find("News"), nullptr);
    // Entries that would end the stored list early or break a line are refused.
    EXPECT_FALSE(t.set("", "http://x/"));
    EXPECT_FALSE(t.set("x", "  "));
    EXPECT_FALSE(t.set("x", "http://x/\r\nA0=evil"));
    EXPECT_EQ(t.size(), 2u);
}

TEST(AliasTableTest, SaveAndLoadRoundTrip) {
    TempDir dir;
    ProfileFile ini(dir / "Tarnel.ini");
    // The Settings key written first must survive save, which shows that save leaves the other
    // sections in place.
    ASSERT_TRUE(ini.writeString("Settings", "Keep", "1"));
    AliasTable t;
    t.set("b", "http://b.example/");
    t.set("a", "http://a.example/?x=1&y=2");
    t.set("中文", "http://zh.example/");
    ASSERT_TRUE(t.save(ini));

    AliasTable loaded;
    loaded.load(ini);
    // Entries load back in the order they were set, including the non-ASCII name.
    ASSERT_EQ(loaded.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.entries()[i].name, t.entries()[i].name);
        EXPECT_EQ(loaded.entries()[i].url, t.entries()[i].url);
    }
    EXPECT_EQ(ini.readString("Settings", "Keep"), "1");

    // Saving fewer entries drops the old keys from the file.
    loaded.remove("b");
    ASSERT_TRUE(loaded.save(ini));
    AliasTable shorter;
    shorter.load(ini);
    EXPECT_EQ(shorter.size(), 2u);
    EXPECT_EQ(shorter.find("b"), nullptr);
    // With two entries at kFirstIndex and kFirstIndex + 1, the next key is written empty, which
    // ends the list on load, and the key after that is not present at all.
    const std::string last = std::to_string(AliasTable::kFirstIndex + 2);
    EXPECT_FALSE(ini.hasKey("Alias", "A" + std::to_string(AliasTable::kFirstIndex + 3)));
    EXPECT_EQ(ini.readString("Alias", "A" + last, "unset"), "");
}

TEST(AliasTableTest, LoadStopsAtTheFirstEmptyNameOrUrl) {
    TempDir dir;
    const std::string n0 = std::to_string(AliasTable::kFirstIndex);
    const std::string n1 = std::to_string(AliasTable::kFirstIndex + 1);
    const std::string n2 = std::to_string(AliasTable::kFirstIndex + 2);
    // The second entry has an empty URL, so loading stops there and the third is never read; the
    // name " first " comes back trimmed.
    TempDir::writeFile(dir / "Tarnel.ini", "[Alias]\nA" + n0 + "= first \nU" + n0 + "=http://1/\nA" + n1 +
                                               "=second\nU" + n1 + "=\nA" + n2 + "=third\nU" + n2 +
                                               "=http://3/\n");
    AliasTable t;
    // The entry set here is gone after load, so load replaces the table rather than adding to it.
    t.set("stale", "http://old/");
    t.load(ProfileFile(dir / "Tarnel.ini"));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.entries()[0].name, "first");
    EXPECT_EQ(t.entries()[0].url, "http://1/");
}

} // namespace

// Keys numbered from 1 load as well, with both entries in order.
TEST(AliasTable, ListWrittenFromOneIsReadToo) {
    tarnel::test::TempDir dir;
    tarnel::test::TempDir::writeFile(dir / "Tarnel.ini",
                                     "[Alias]\nA1=g\nU1=http://g.test/\nA2=h\nU2=http://h.test/\n");
    tarnel::AliasTable t;
    t.load(tarnel::ProfileFile(dir / "Tarnel.ini"));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.entries()[0].name, "g");
    EXPECT_EQ(t.entries()[1].url, "http://h.test/");
}
