// Drags inside pages: which action a drop runs, how a dragged address opens, and the names saved files get.
#include "base/CommandIds.h"
#include "input/DragActionTable.h"
#include "input/DraggedAddress.h"
#include "base/SaveFileName.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;

// The axis with the larger magnitude decides the direction, and equal magnitudes, (0, 0) included,
// give Right. For {20, 20} the tie gives Right, and for {10, -40} dy is larger and negative, so
// Up, since screen y grows downward.
TEST(DragDirection, LargerAxisWinsAndTiesCountAsRight) {
    struct Case {
        int dx, dy;
        DragDirection want;
    };
    const std::vector<Case> cases = {
        {40, -10, DragDirection::Right},  {10, -40, DragDirection::Up},    {-40, 10, DragDirection::Left},
        {5, 30, DragDirection::Down},     {0, 0, DragDirection::Right},    {20, 20, DragDirection::Right},
        {-20, -20, DragDirection::Right}, {-20, 20, DragDirection::Right}, {1, 0, DragDirection::Right},
        {0, -1, DragDirection::Up},       {-1, 0, DragDirection::Left},    {0, 1, DragDirection::Down},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragActionTable::direction(c.dx, c.dy), c.want) << c.dx << "," << c.dy;
}

TEST(DragActionTable, DefaultsByKindAndDirection) {
    // Default settings pick each kind's action for each direction.
    const DragActionTable table{DragSettings{}};
    // Links: right opens, up edits the address, left shows the menu, down opens.
    EXPECT_EQ(table.plan(DragKind::Link, 40, -10, 0.5), (DropPlan{DropOutcome::Command, cmd::DragOpen}));
    EXPECT_EQ(table.plan(DragKind::Link, 10, -40, 0.5),
              (DropPlan{DropOutcome::Command, cmd::DragEditAddress}));
    // (-40, 0) goes left, and for a link that opens the menu, which has no command id.
    EXPECT_EQ(table.plan(DragKind::Link, -40, 0, 0.5), (DropPlan{DropOutcome::Menu, 0}));
    // Texts: up highlights, down asks where to save, right opens.
    EXPECT_EQ(table.plan(DragKind::Text, 0, -30, 0.5), (DropPlan{DropOutcome::Command, cmd::DragHighlight}));
    EXPECT_EQ(table.plan(DragKind::Text, 0, 30, 0.5), (DropPlan{DropOutcome::Command, cmd::DragSaveText}));
    EXPECT_EQ(table.plan(DragKind::Text, 30, 0, 0.5), (DropPlan{DropOutcome::Command, cmd::DragOpen}));
    // Images: up edits the address, down and right go to the collector, left shows the menu.
    EXPECT_EQ(table.plan(DragKind::Image, 0, -30, 0.5),
              (DropPlan{DropOutcome::Command, cmd::DragEditAddress}));
    // (0, 30) goes down, and a dropped image goes to the collector, again with no command.
    EXPECT_EQ(table.plan(DragKind::Image, 0, 30, 0.5), (DropPlan{DropOutcome::Collector, 0}));
    EXPECT_EQ(table.plan(DragKind::Image, -30, 0, 0.5), (DropPlan{DropOutcome::Menu, 0}));
}

// Links are set to action 0 (none), texts to 12 and images to 2 (refuse) in every direction. This
// way the direction outcome differs from the outcome of a long hold.
TEST(DragActionTable, HeldLongerThanThreeSecondsOpensOrCollectsWhateverTheDirection) {
    DragSettings s;
    s.link = {0, 0, 0, 0};
    s.text = {12, 12, 12, 12};
    s.image = {2, 2, 2, 2};
    const DragActionTable table{s};
    // At 3.01 seconds the hold overrides the stored actions: links and texts open, and images go
    // to the collector.
    for (DragKind kind : {DragKind::Link, DragKind::Text})
        EXPECT_EQ(table.plan(kind, 0, -50, 3.01), (DropPlan{DropOutcome::Command, cmd::DragOpen}));
    EXPECT_EQ(table.plan(DragKind::Image, 0, -50, 3.01), (DropPlan{DropOutcome::Collector, 0}));
    // Exactly three seconds still follows the direction.
    EXPECT_EQ(table.plan(DragKind::Link, 0, -50, 3.0), (DropPlan{DropOutcome::Nothing, 0}));
    // Text action numbers start at 3 in the list below, so 12 is entry 12 - 3 = 9 there,
    // DragCopyText.
    EXPECT_EQ(table.plan(DragKind::Text, 0, -50, 3.0), (DropPlan{DropOutcome::Command, cmd::DragCopyText}));
    // Image action 2 is Refuse, which the hold of exactly 3.0 seconds does not override.
    EXPECT_EQ(table.plan(DragKind::Image, 0, -50, 3.0), (DropPlan{DropOutcome::Refuse, 0}));
}

TEST(DragActionTable, EveryActionNumberMapsAsTheListsName) {
    // Image: 0 none, 1 collector, 2 refuse, 3 menu, then the commands.
    const std::vector<int> image = {cmd::DragShowAddress, cmd::DragAddToFilter, cmd::DragEditAddress,
                                    cmd::DragCopyAddress, cmd::DragShowImage,   cmd::DragOpen};
    // Image commands start at 4, after the four non-command actions; link and text commands start
    // at 3.
    for (size_t i = 0; i < image.size(); ++i)
        EXPECT_EQ(DragActionTable::command(DragKind::Image, static_cast<int>(i) + 4), image[i]) << i;
    const std::vector<int> link = {
        cmd::DragOpen,        cmd::DragOpenForeground,  cmd::DragOpenInIe,       cmd::DragOpenJumpAddress,
        cmd::DragEditText,    cmd::DragCopyText,        cmd::DragEditAddress,    cmd::DragCopyAddress,
        cmd::DragAddToFilter, cmd::DragAddToFavorites,  cmd::DragOpenBackground, cmd::DragOpenOtherSide,
        cmd::DragShowImage,   cmd::DragEditImageAddress};
    for (size_t i = 0; i < link.size(); ++i)
        EXPECT_EQ(DragActionTable::command(DragKind::Link, static_cast<int>(i) + 3), link[i]) << i;
    const std::vector<int> text = {cmd::DragOpen,           cmd::DragOpenForeground,    cmd::DragOpenInIe,
                                   cmd::DragSearch,         cmd::DragHighlight,         cmd::DragFindInPage,
                                   cmd::DragSaveText,       cmd::DragAutoSaveText,      cmd::DragEditText,
                                   cmd::DragCopyText,       cmd::DragOpenSelectedLinks, cmd::DragAddToFilter,
                                   cmd::DragOpenBackground, cmd::DragOpenOtherSide};
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(DragActionTable::command(DragKind::Text, static_cast<int>(i) + 3), text[i]) << i;
    // The highest action number is the count minus one: for images 4 + 6 - 1 = 9, and for links
    // and texts 3 + 14 - 1 = 16.
    for (DragKind kind : {DragKind::Image, DragKind::Link, DragKind::Text})
        EXPECT_EQ(DragActionTable::actionCount(kind) - 1, kind == DragKind::Image ? 9 : 16);

    // A stored number past the lists, or negative, does nothing.
    DragSettings s;
    // Of 17, -1, 99 and 16, only 16 (the last link number, DragEditImageAddress) is in range, and
    // the plans below show it sits in the right drag's slot.
    s.link = {17, -1, 99, 16};
    const DragActionTable table{s};
    // A hold of 0 seconds leaves the direction to decide.
    EXPECT_EQ(table.plan(DragKind::Link, 0, -9, 0), (DropPlan{DropOutcome::Nothing, 0}));
    EXPECT_EQ(table.plan(DragKind::Link, 0, 9, 0), (DropPlan{DropOutcome::Nothing, 0}));
    EXPECT_EQ(table.plan(DragKind::Link, -9, 0, 0), (DropPlan{DropOutcome::Nothing, 0}));
    EXPECT_EQ(table.plan(DragKind::Link, 9, 0, 0),
              (DropPlan{DropOutcome::Command, cmd::DragEditImageAddress}));
}

TEST(DraggedAddress, IsNonAddress) {
    struct Case {
        const char* text;
        bool word;
    };
    const std::vector<Case> cases = {
        {"tarnel", true},
        {"  hello  ", true},
        {"hello world", true},
        {".hidden", true}, // the first character does not count
        {"example.com", false},
        {"a/b", false},
        {"back\\slash", false},
        {"C:", false},
        {"c:\\x", false},
        {"/tmp", false},
        {"~/notes", false},
        {"user@example.com", true},
        {"http://user@example.com/", false},
        {"HTTPS://user@example.com/", false},
        {"www.x@y", false},
        {"ftp.a@b", false},
        {"about:blank/@x", false},
        {"@home", true}, // no '.' or '/' after the first character
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggedAddress::IsNonAddress(c.text), c.word) << c.text;
}

// Script, mailto and data addresses are refused when dragged as text, even with leading blanks,
// mixed case, an embedded tab or newline, or a leading multi-byte character. Dragged as links,
// they are clicked at their start instead.
TEST(DraggedAddress, ScriptsAreClickedAsLinksAndRefusedAsText) {
    for (const char* script : {"javascript:alert(1)", " JavaScript:x", "\tjava\nscript:x", "vbscript:x",
                               "mailto:a@b.c", "data:text/html,<b>x</b>", "\xE3\x80\x80javascript:x"}) {
        EXPECT_EQ(DraggedAddress::openText(script), DraggedOpen::Refuse) << script;
        EXPECT_EQ(DraggedAddress::openLink(script, false), DraggedOpen::ClickAtStart) << script;
    }
    EXPECT_EQ(DraggedAddress::openText("tarnel"), DraggedOpen::Search);
    EXPECT_EQ(DraggedAddress::openLink("tarnel", true), DraggedOpen::Search);
    EXPECT_EQ(DraggedAddress::openText("http://example.com/"), DraggedOpen::Open);
    EXPECT_EQ(DraggedAddress::openLink("http://example.com/", false), DraggedOpen::Open);
    // With the second argument true, even a plain web link is clicked rather than opened; a link
    // ending in '#' is clicked either way.
    EXPECT_EQ(DraggedAddress::openLink("http://example.com/", true), DraggedOpen::ClickAtStart);
    EXPECT_EQ(DraggedAddress::openLink("http://example.com/#", false), DraggedOpen::ClickAtStart);
}

// Surrounding blanks are trimmed and the scheme's case is kept. Anything that is not an http,
// https or ftp address with a host, or that holds a blank or a control byte, gives an empty
// string.
TEST(DraggedAddress, TheSystemBrowserGetsOnlyAWebOrFtpAddressAsItsArgument) {
    EXPECT_EQ(DraggedAddress::systemBrowserArgument(" http://example.com/a?b=c "),
              "http://example.com/a?b=c");
    EXPECT_EQ(DraggedAddress::systemBrowserArgument("HTTPS://example.com"), "HTTPS://example.com");
    EXPECT_EQ(DraggedAddress::systemBrowserArgument("ftp://files.example/x"), "ftp://files.example/x");
    for (const char* refused :
         {"-new-window", "--remote=x http://a", "file:///etc/passwd", "javascript:x", "example.com",
          "http:example.com", "http:///path", "http://", "http://a b", "http://a\nb",
          "http://a\x7f"
          "b",
          "mailto:a@b.c"})
        EXPECT_EQ(DraggedAddress::systemBrowserArgument(refused), "") << refused;
}

// The text from the embedded scheme onward is returned; a text with no embedded address comes back
// unchanged.
TEST(DraggedAddress, JumpAddressCutsBeforeTheEmbeddedAddress) {
    EXPECT_EQ(DraggedAddress::jumpAddress("http://r.example/go?u=http://target.example/x"),
              "http://target.example/x");
    EXPECT_EQ(DraggedAddress::jumpAddress("http://r.example/go?u=HTTPS://target.example/"),
              "HTTPS://target.example/");
    // http is tried before ftp, whatever stands first.
    EXPECT_EQ(DraggedAddress::jumpAddress("http://r/?a=ftp://f/&b=http://h/"), "http://h/");
    EXPECT_EQ(DraggedAddress::jumpAddress("http://plain.example/"), "http://plain.example/");
    EXPECT_EQ(DraggedAddress::jumpAddress("no scheme"), "no scheme");
}

TEST(SaveFileName, CleansTitlesIntoOneSafeName) {
    EXPECT_EQ(SaveFileName::clean("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
    // Each control byte becomes '_': "\r\n" gives two underscores, and the tab and 0x7F give one
    // each.
    EXPECT_EQ(SaveFileName::clean("line\r\nbreak\ttab\x7F"), "line__break_tab_");
    EXPECT_EQ(SaveFileName::clean("  padded  "), "padded");
    for (const char* bad : {".", "..", "", "   ", " .. "})
        EXPECT_EQ(SaveFileName::clean(bad), "") << bad;
    // The dots stay but every slash becomes '_', so the result holds no path separator.
    EXPECT_EQ(SaveFileName::clean("../../etc/passwd"), ".._.._etc_passwd");

    // Cut at 220 bytes without splitting a character: 73 three-byte characters are 219 bytes.
    std::string chinese;
    // This builds 100 copies of a three-byte character, 300 bytes in all; a 74th character would
    // reach 222 bytes, past the 220-byte cap.
    for (int i = 0; i < 100; ++i)
        chinese += "\xE4\xB8\xAD";
    const std::string cut = SaveFileName::clean(chinese);
    EXPECT_EQ(cut.size(), 219u);
    EXPECT_EQ(cut, chinese.substr(0, 219));
    // Single-byte text is cut at exactly 220 bytes.
    EXPECT_EQ(SaveFileName::clean(std::string(300, 'a')).size(), 220u);
}

// A title that looks like an address gives its last path segment. An empty segment, or one that
// clean rejects such as "..", falls back to the second argument.
TEST(SaveFileName, FromTitleAndAddress) {
    EXPECT_EQ(SaveFileName::fromTitle("Page", "text"), "Page");
    EXPECT_EQ(SaveFileName::fromTitle("http://example.com/dir/file.html", "text"), "file.html");
    EXPECT_EQ(SaveFileName::fromTitle("www.example.com\\x", "text"), "x");
    EXPECT_EQ(SaveFileName::fromTitle("http://example.com/", "text"), "text");
    EXPECT_EQ(SaveFileName::fromTitle("..", "text"), "text");
    EXPECT_EQ(SaveFileName::fromAddress("http://h/img/photo.jpg?size=2#x", "image"), "photo.jpg");
    // Escapes are decoded before cleaning, so %2F becomes '/' and then '_'.
    EXPECT_EQ(SaveFileName::fromAddress("http://h/a%20b%2F..%2Fc.png", "image"), "a b_.._c.png");
    EXPECT_EQ(SaveFileName::fromAddress("http://h/", "image"), "image");
    // "%2E%2E" decodes to "..", which clean rejects, so the fallback name is used.
    EXPECT_EQ(SaveFileName::fromAddress("http://h/%2E%2E", "image"), "image");
    // Number 0 adds no bracket; any other number goes in brackets before the extension.
    EXPECT_EQ(SaveFileName::numbered("Page", 0, ".txt"), "Page.txt");
    EXPECT_EQ(SaveFileName::numbered("Page", 2, ".txt"), "Page[2].txt");
    EXPECT_EQ(SaveFileName::splitExtension("photo.jpg"),
              (std::pair<std::string, std::string>{"photo", ".jpg"}));
    // A single leading dot does not start an extension.
    EXPECT_EQ(SaveFileName::splitExtension(".profile"),
              (std::pair<std::string, std::string>{".profile", ""}));
    EXPECT_EQ(SaveFileName::splitExtension("noext"), (std::pair<std::string, std::string>{"noext", ""}));
}

TEST(CreateFileAtomic, NeverReplacesAnExistingFile) {
    test::TempDir dir;
    const auto file = dir / "Page.txt";
    EXPECT_EQ(createFileAtomic(file, "first"), NewFile::Created);
    EXPECT_EQ(createFileAtomic(file, "second"), NewFile::Exists);
    EXPECT_EQ(test::TempDir::readFile(file), "first");
    // When the parent folder is missing, creation fails instead of making the folder.
    EXPECT_EQ(createFileAtomic(dir / "missing" / "x.txt", "x"), NewFile::Failed);
    // No temporary file is left behind either way.
    int entries = 0;
    // One entry means only Page.txt remains, with no temporary file left by any of the three
    // calls.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}
