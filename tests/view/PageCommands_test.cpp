/*
 * Table-driven checks of the page-command helpers: text-size and zoom steps, encoding names for
 * the engine, colour text allowed into script, the web-proxy switch rule, which URLs may go to the
 * default browser, and history step counts. Each table row feeds one helper and compares its
 * result, with the inputs streamed so a failing row names itself.
 */
#include "view/PageCommands.h"

#include "base/CommandIds.h"

#include <gtest/gtest.h>

#include <set>

using namespace tarnel;

namespace {

TEST(PageCommandsTextSize, CommandsAndBounds) {
    // One row per call: command id, stored size, and the expected new size, or nullopt when the
    // command is not a text-size command at all.
    struct Case {
        int command;
        int current;
        std::optional<int> expected;
    };
    // Sizes run from 0, the largest, to 4, the smallest. Clamp example: 9 comes back to 4 before
    // TextLarger moves it to 3, and -3 comes back to 0 before TextSmaller moves it to 1.
    const Case cases[] = {
        {cmd::TextSizeLargest, 3, 0},
        {cmd::TextSizeLarge, 0, 1},
        {cmd::TextSizeMedium, 4, 2},
        {cmd::TextSizeSmall, 2, 3},
        {cmd::TextSizeSmallest, 0, 4},
        // larger moves towards 0, smaller towards 4, and neither passes the end
        {cmd::TextLarger, 2, 1},
        {cmd::TextLarger, 0, 0},
        {cmd::TextSmaller, 2, 3},
        {cmd::TextSmaller, 4, 4},
        // a stored size out of range is first brought back into range
        {cmd::TextLarger, 9, 3},
        {cmd::TextSmaller, -3, 1},
        {cmd::Zoom150, 2, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textSizeAfter(c.command, c.current), c.expected) << c.command << " from " << c.current;
}

TEST(PageCommandsZoom, FixedStepsAndEdges) {
    // The current zoom is optional because a page may have none yet; an absent one steps from 100,
    // so ZoomIn gives 110 and ZoomOut gives 90.
    struct Case {
        int command;
        std::optional<int> current;
        std::optional<int> expected;
    };
    // The rows pin the low edge: ZoomOut from 18, 5 or -100 all end at 8, ZoomIn from -40 gives
    // 10, from 19 gives 28 and from 20 gives 30, while fixed commands ignore the current value
    // entirely.
    const Case cases[] = {
        {cmd::Zoom50, 130, 50},
        {cmd::Zoom100, 30, 100},
        {cmd::Zoom150, std::nullopt, 150},
        {cmd::ZoomIn, std::nullopt, 110},
        {cmd::ZoomIn, 150, 160},
        {cmd::ZoomIn, -40, 10},
        {cmd::ZoomIn, 19, 28},
        {cmd::ZoomIn, 20, 30},
        {cmd::ZoomOut, std::nullopt, 90},
        {cmd::ZoomOut, 20, 10},
        {cmd::ZoomOut, 18, 8},
        {cmd::ZoomOut, 5, 8},
        {cmd::ZoomOut, -100, 8},
        {cmd::TextLarger, 100, std::nullopt},
    };
    // std::optional has no stream operator, so an absent current zoom is printed as -999 in the
    // failure message.
    for (const Case& c : cases)
        EXPECT_EQ(zoomPercentAfter(c.command, c.current), c.expected)
            << c.command << " from " << c.current.value_or(-999);

    // In these three calls the result is true just when both arguments are true.
    EXPECT_TRUE(zoomAppliesToAllPages(true, true));
    EXPECT_FALSE(zoomAppliesToAllPages(true, false));
    EXPECT_FALSE(zoomAppliesToAllPages(false, true));
}

TEST(PageCommandsEncoding, EngineNames) {
    struct Case {
        int command;
        std::optional<std::string_view> expected;
    };
    // Each command maps to the lowercase charset label handed to the engine; a command that is not
    // an encoding command, such as Zoom50, gives nullopt just as an encoding without a usable
    // decoder does.
    const Case cases[] = {
        {cmd::EncodingShiftJis, "shift_jis"},
        {cmd::EncodingUtf8, "utf-8"},
        {cmd::EncodingWestern, "iso-8859-1"},
        {cmd::EncodingGb2312, "gb2312"},
        {cmd::EncodingUnicode, "utf-16le"},
        {cmd::EncodingUnicodeBigEndian, "utf-16be"},
        {cmd::EncodingThaiWindows, "windows-874"},
        {cmd::EncodingUserDefined, "x-user-defined"},
        // no decoder in the engine (or one that only yields replacement characters)
        {cmd::EncodingUtf7, std::nullopt},
        {cmd::EncodingHz, std::nullopt},
        {cmd::EncodingIsoKr, std::nullopt},
        {cmd::EncodingJapaneseAuto, std::nullopt},
        {cmd::Zoom50, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodingForCommand(c.command), c.expected) << c.command;
}

TEST(PageCommandsEncoding, ListedCommandsAllHaveNamesAndAreDistinct) {
    // seen.insert(id).second is false on a repeat, which flags an id listed twice.
    std::set<int> seen;
    for (int id : encodingCommands()) {
        EXPECT_TRUE(seen.insert(id).second) << "listed twice: " << id;
        std::optional<std::string_view> name = encodingForCommand(id);
        ASSERT_TRUE(name) << id;
        EXPECT_FALSE(name->empty()) << id;
    }
    // UTF-7 has no engine name, so it must be kept off the list, while the first and last
    // encodings must be on it.
    EXPECT_FALSE(seen.count(cmd::EncodingUtf7));
    EXPECT_TRUE(seen.count(cmd::EncodingShiftJis));
    EXPECT_TRUE(seen.count(cmd::EncodingUserDefined));
}

TEST(PageCommandsColour, OnlyHexColoursReachScript) {
    struct Case {
        const char* colour;
        bool safe;
    };
    // Only '#' followed by three or six hex digits passes, in either case; four digits, a missing
    // '#', a trailing space, an embedded newline or any quote-breaking text is refused and gets no
    // script at all.
    const Case cases[] = {
        {"#fff", true},     {"#A0b1C2", true},   {"#000000", true},          {"red", false},
        {"", false},        {"#", false},        {"#ffff", false},           {"#12345g", false},
        {"ffffff", false},  {"#ffffff ", false}, {"red';alert(1);'", false}, {"#fff';alert(1);'", false},
        {"#ff\nff", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSafeColourText(c.colour), c.safe) << c.colour;
        std::optional<std::string> script = backgroundColourScript(c.colour);
        EXPECT_EQ(script.has_value(), c.safe) << c.colour;
        if (script) {
            // The accepted colour must appear verbatim between single quotes, so its case is kept:
            // '#A0b1C2' is not lowered before it goes into the page.
            EXPECT_NE(script->find(std::string("'") + c.colour + "'"), std::string::npos) << *script;
            EXPECT_NE(script->find("backgroundImage = 'none'"), std::string::npos) << *script;
        }
    }
}

TEST(PageCommandsColour, StoredTextIsLowercaseHex) {
    // Each channel is clamped to 0..255 and written as two lowercase hex digits: (-5, 300, 16)
    // becomes 00, ff and 10.
    EXPECT_EQ(colourText(255, 255, 255), "#ffffff");
    EXPECT_EQ(colourText(0, 10, 171), "#000aab");
    EXPECT_EQ(colourText(-5, 300, 16), "#00ff10");
    // A colour written by colourText is accepted by the script guard, so stored colours can always
    // be applied.
    EXPECT_TRUE(isSafeColourText(colourText(18, 52, 86)));
}

TEST(PageCommandsWebProxy, SwitchRule) {
    struct Case {
        bool on;
        std::string pageTemplate;
        std::string defaultTemplate;
        std::string url;
        // Expected results: whether the proxy ends up on, which template it keeps, whether the
        // user must be asked for a proxy, and whether the page is loaded again through it.
        bool expectOn;
        std::string expectTemplate;
        bool expectAsk;
        bool expectRenavigate;
    };
    // Switching on prefers the page's own template, then the default one; with neither it stays
    // off and asks. A reload through the proxy happens only when switching on with a real page
    // showing, never for about:blank.
    const Case cases[] = {
        // switching off keeps the page's template
        {true, "http://p/?u=%s", "http://d/?u=%s", "http://a/", false, "http://p/?u=%s", false, false},
        // on with the page's own template, going through it again
        {false, "http://p/?u=%s", "http://d/?u=%s", "http://a/", true, "http://p/?u=%s", false, true},
        // on with the default when the page has none
        {false, "", "http://d/?u=%s", "http://a/", true, "http://d/?u=%s", false, true},
        // nothing anywhere: ask, stay off
        {false, "", "", "http://a/", false, "", true, false},
        // a blank page is not loaded again
        {false, "", "http://d/?u=%s", "about:blank", true, "http://d/?u=%s", false, false},
    };
    for (const Case& c : cases) {
        WebProxySwitch s = switchWebProxy(c.on, c.pageTemplate, c.defaultTemplate, c.url);
        // SCOPED_TRACE attaches the row's inputs to every failure below it, so the four checks
        // need no message of their own.
        SCOPED_TRACE(c.pageTemplate + " | " + c.defaultTemplate + " | " + c.url + (c.on ? " on" : " off"));
        EXPECT_EQ(s.on, c.expectOn);
        EXPECT_EQ(s.proxyTemplate, c.expectTemplate);
        EXPECT_EQ(s.askForProxy, c.expectAsk);
        EXPECT_EQ(s.renavigate, c.expectRenavigate);
    }
}

TEST(PageCommandsDefaultBrowser, OnlyWebSchemes) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Only http, https and ftp followed by '//' pass, with the scheme matched case-insensitively;
    // a scheme that merely ends in http, local files, scripts, the program's own scheme and bare
    // paths are refused.
    const Case cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/a?b", true},
        {"ftp://files.example.com/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tarnel://resource/index.html", false},
        {"about:blank", false},
        {"http:relative", false},
        {"mailto:a@b", false},
        {"", false},
        {"xhttp://example.com/", false},
        {"/usr/bin/xterm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayOpenInDefaultBrowser(c.url), c.allowed) << c.url;
}

TEST(PageCommandsHistory, StepCounts) {
    struct Case {
        int current;
        int target;
        int count;
        int expected;
    };
    // The result is target minus current, negative for going back, when both lie in 0..count-1,
    // and 0 otherwise: 3 to 1 of 5 is -2, while target 5 of 5, target -1, current 6 or count 0
    // give 0.
    const Case cases[] = {
        {3, 1, 5, -2}, {1, 4, 5, 3}, {2, 2, 5, 0}, {2, 5, 5, 0}, {2, -1, 5, 0}, {0, 0, 0, 0}, {6, 1, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(historyStepsTo(c.current, c.target, c.count), c.expected)
            << c.current << " -> " << c.target << " of " << c.count;
}

} // namespace
