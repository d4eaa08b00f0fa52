/*
 * Pure helpers that turn page command ids into text sizes, zoom percents, encoding names, colour
 * texts and small scripts. They touch no engine, so the page view applies what they return.
 */
#include "view/PageCommands.h"

#include "base/UrlUtil.h"

#include "base/CommandIds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace tarnel {

namespace {

// Engine names (WHATWG labels). The Shift-JIS item is shift_jis itself, not the 7-bit iso-2022-jp, which
// decodes Shift-JIS pages into garbage.
constexpr std::array<std::pair<int, std::string_view>, 29> kEncodings{{
    {cmd::EncodingWestern, "iso-8859-1"},
    {cmd::EncodingUtf8, "utf-8"},
    {cmd::EncodingGb2312, "gb2312"},
    {cmd::EncodingBig5, "big5"},
    {cmd::EncodingEucJp, "euc-jp"},
    {cmd::EncodingShiftJis, "shift_jis"},
    {cmd::EncodingEucKr, "euc-kr"},
    {cmd::EncodingCyrillicDos, "ibm866"},
    {cmd::EncodingWesternOther, "iso-8859-1"},
    {cmd::EncodingWesternIso, "iso-8859-1"},
    {cmd::EncodingCentralEuropeanIso, "iso-8859-2"},
    {cmd::EncodingLatin3Iso, "iso-8859-3"},
    {cmd::EncodingBalticIso, "iso-8859-4"},
    {cmd::EncodingCyrillicIso, "iso-8859-5"},
    {cmd::EncodingArabicIso, "iso-8859-6"},
    {cmd::EncodingGreekIso, "iso-8859-7"},
    {cmd::EncodingHebrewIso, "iso-8859-8"},
    {cmd::EncodingKoi8r, "koi8-r"},
    {cmd::EncodingUnicode, "utf-16le"},
    {cmd::EncodingUnicodeBigEndian, "utf-16be"},
    {cmd::EncodingCentralEuropeanWindows, "windows-1250"},
    {cmd::EncodingCyrillicWindows, "windows-1251"},
    {cmd::EncodingGreekWindows, "windows-1253"},
    {cmd::EncodingTurkish, "windows-1254"},
    {cmd::EncodingHebrewWindows, "windows-1255"},
    {cmd::EncodingArabicWindows, "windows-1256"},
    {cmd::EncodingBalticWindows, "windows-1257"},
    {cmd::EncodingVietnameseWindows, "windows-1258"},
    {cmd::EncodingThaiWindows, "windows-874"},
}};

// Built at compile time: the table's 29 ids in menu order, then the user-defined item last, 30 in
// all. The user-defined item has no table entry because its name is returned separately.
constexpr std::array<int, kEncodings.size() + 1> makeEncodingIds() {
    std::array<int, kEncodings.size() + 1> ids{};
    for (std::size_t i = 0; i < kEncodings.size(); ++i)
        ids[i] = kEncodings[i].first;
    ids[kEncodings.size()] = cmd::EncodingUserDefined;
    return ids;
}
constexpr auto kEncodingIds = makeEncodingIds();

} // namespace

std::optional<int> textSizeAfter(int commandId, int current) {
    // The direct commands map by their offset from TextSizeLargest, so their ids must stay
    // consecutive in the order largest to smallest.
    if (commandId >= cmd::TextSizeLargest && commandId <= cmd::TextSizeSmallest)
        return commandId - cmd::TextSizeLargest;
    // An out-of-range size is clamped first: 7 becomes 4, and TextLarger then gives 3. Larger
    // means a lower number, and both ends stay put.
    current = std::clamp(current, kTextSizeLargest, kTextSizeSmallest);
    if (commandId == cmd::TextLarger)
        return current > kTextSizeLargest ? current - 1 : current;
    if (commandId == cmd::TextSmaller)
        return current < kTextSizeSmallest ? current + 1 : current;
    return std::nullopt;
}

std::optional<int> zoomPercentAfter(int commandId, std::optional<int> current) {
    switch (commandId) {
    case cmd::Zoom50:
        return 50;
    case cmd::Zoom100:
        return 100;
    case cmd::Zoom150:
        return 150;
    // A page with no zoom counts as 100. A negative zoom restarts from 0, giving 10, and 19 gives
    // 28.
    case cmd::ZoomIn: {
        int z = current.value_or(100);
        if (z < 0)
            z = 0;
        else if (z == 19)
            z = 18;
        return z + 10;
    }
    case cmd::ZoomOut:
        // Values under 18 count as 18, so zooming out never goes below 8: both 12 and 18 give 8.
        return std::max(current.value_or(100), 18) - 10;
    default:
        return std::nullopt;
    }
}

bool zoomAppliesToAllPages(bool ctrlHeld, bool shiftHeld) {
    return ctrlHeld && shiftHeld;
}

std::optional<std::string_view> encodingForCommand(int commandId) {
    if (commandId == cmd::EncodingUserDefined)
        return "x-user-defined";
    // Several ids share "iso-8859-1"; the first matching id wins, and each id appears once.
    for (const auto& [id, name] : kEncodings)
        if (id == commandId)
            return name;
    return std::nullopt;
}

std::span<const int> encodingCommands() {
    return kEncodingIds;
}

bool isSafeColourText(std::string_view text) {
    // The length test runs before text[0], so an empty text returns false without indexing. Only
    // hex digits may follow, so no quote or other character can leave the script's string literal.
    if ((text.size() != 4 && text.size() != 7) || text[0] != '#')
        return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string colourText(int red, int green, int blue) {
    char out[8];
    // Each channel is clamped to 0..255, so it is exactly two digits and the 8-byte buffer holds
    // "#rrggbb" and its terminator. For example, (300, -5, 16) gives "#ff0010".
    std::snprintf(out, sizeof out, "#%02x%02x%02x", std::clamp(red, 0, 255), std::clamp(green, 0, 255),
                  std::clamp(blue, 0, 255));
    return out;
}

std::optional<std::string> backgroundColourScript(std::string_view colour) {
    if (!isSafeColourText(colour))
        return std::nullopt;
    return "if (document.body) { document.body.style.backgroundImage = 'none'; "
           "document.body.style.backgroundColor = '" +
           std::string(colour) + "'; }";
}

WebProxySwitch switchWebProxy(bool on, const std::string& pageTemplate, const std::string& defaultTemplate,
                              const std::string& currentUrl) {
    WebProxySwitch out;
    out.proxyTemplate = pageTemplate;
    // on is the page's state before the switch: a page with the proxy on goes off and keeps its
    // template.
    if (on)
        return out; // switched off
    if (out.proxyTemplate.empty())
        out.proxyTemplate = defaultTemplate;
    // With neither the page's template nor the default one, the switch stays off and the caller
    // asks for a proxy.
    if (out.proxyTemplate.empty()) {
        out.askForProxy = true;
        return out;
    }
    out.on = true;
    // A blank or about:blank page is not reloaded.
    out.renavigate = !currentUrl.empty() && currentUrl != url::kAboutBlank;
    return out;
}

bool mayOpenInDefaultBrowser(std::string_view url) {
    const std::string scheme = url::schemeOf(url);
    return (scheme == "http" || scheme == "https" || scheme == "ftp") &&
           url.substr(scheme.size() + 1, 2) == "//";
}

int historyStepsTo(int current, int target, int count) {
    // Both positions must lie in 0..count-1; current 3, target 1, count 5 gives -2, two steps
    // back.
    if (current < 0 || current >= count || target < 0 || target >= count)
        return 0;
    return target - current;
}

std::string scrollScript(int commandId) {
    // Page moves scroll by 87% of the viewport; top and bottom keep the horizontal position.
    switch (commandId) {
    case cmd::ScrollPageUp:
        return "window.scrollBy(0, -window.innerHeight * 0.87);";
    case cmd::ScrollPageDown:
        return "window.scrollBy(0, window.innerHeight * 0.87);";
    case cmd::ScrollTop:
        return "window.scrollTo(window.scrollX, 0);";
    case cmd::ScrollBottom:
        return "window.scrollTo(window.scrollX, document.documentElement.scrollHeight);";
    case cmd::ScrollLeft:
        return "window.scrollBy(-window.innerWidth * 0.87, 0);";
    case cmd::ScrollRight:
        return "window.scrollBy(window.innerWidth * 0.87, 0);";
    default:
        return {};
    }
}

} // namespace tarnel
