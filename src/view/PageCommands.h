#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarnel {

// The arithmetic and checks behind the page commands, apart from any engine so they can be tested alone.

inline constexpr int kTextSizeLargest = 0;
inline constexpr int kTextSizeSmallest = 4;

// The text size a text-size command leaves (0 largest .. 4 smallest); nullopt for any other command.
std::optional<int> textSizeAfter(int commandId, int current);

// The zoom percent a zoom command leaves. current is the page's zoom, nullopt when the page has none set.
// nullopt for any other command.
std::optional<int> zoomPercentAfter(int commandId, std::optional<int> current);
// Ctrl and Shift held together send a zoom command to every page window.
bool zoomAppliesToAllPages(bool ctrlHeld, bool shiftHeld);

// The name of the engine's default text encoding an encoding command selects; nullopt for any other
// command and for the items the engine cannot decode (UTF-7, HZ, ISO-2022-KR, IBM852, the auto items).
std::optional<std::string_view> encodingForCommand(int commandId);
// Every command that has an encoding, in menu order.
std::span<const int> encodingCommands();

// "#rgb" or "#rrggbb": the only colour texts that may be placed inside page script.
bool isSafeColourText(std::string_view text);
// "#" followed by red, green and blue as two lowercase hexadecimal digits each.
std::string colourText(int red, int green, int blue);
// The script that clears the body's background image and sets its colour; nullopt for an unsafe colour.
std::optional<std::string> backgroundColourScript(std::string_view colour);

// The result of the web proxy switch of one page.
struct WebProxySwitch {
    bool on = false;
    std::string proxyTemplate; // the page's template afterwards
    bool askForProxy = false;  // nothing to switch on with: show message 157
    bool renavigate = false;   // load the current URL again through the proxy
};
WebProxySwitch switchWebProxy(bool on, const std::string& pageTemplate, const std::string& defaultTemplate,
                              const std::string& currentUrl);

// Only web addresses go to the system's default browser: a page must not start other handlers.
bool mayOpenInDefaultBrowser(std::string_view url);

// How far to go through a history of `count` entries from `current` to reach `target`: negative back,
// positive forward, 0 when the target is the current entry or outside the history.
int historyStepsTo(int current, int target, int count);

// The scrolling script of a scrolling command; empty for any other command.
std::string scrollScript(int commandId);

} // namespace tarnel
