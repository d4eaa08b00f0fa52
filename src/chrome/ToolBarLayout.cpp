/*
 * Turns the tool bar's stored text into a list of command numbers and back, checked against a
 * fixed catalogue of the buttons the bar can hold. parse cleans whatever the setting holds. format
 * writes the plain comma list that parse reads back, and unused gives what can still be added
 * beside the bar.
 */
#include "chrome/ToolBarLayout.h"

#include "base/CommandIds.h"

#include <algorithm>
#include <charconv>

namespace tarnel {

const std::vector<int>& ToolBarLayout::catalogue() {
    // New buttons go at the end: a skin's images follow this order.
    static const std::vector<int> buttons = {cmd::Back,    cmd::Forward,        cmd::Stop,
                                             cmd::Refresh, cmd::GoHome,         cmd::NewBlankPage,
                                             cmd::Options, cmd::UseProxyServer, cmd::UseWebProxy};
    return buttons;
}

std::vector<int> ToolBarLayout::defaults() {
    // The first seven catalogue buttons, so the two proxy buttons start out unused.
    return {cmd::Back, cmd::Forward, cmd::Stop, cmd::Refresh, cmd::GoHome, cmd::NewBlankPage, cmd::Options};
}

std::vector<int> ToolBarLayout::parse(std::string_view text) {
    const std::vector<int>& known = catalogue();
    std::vector<int> out;
    bool blank = true;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        while (!piece.empty() && piece.front() == ' ')
            piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ')
            piece.remove_suffix(1);
        // A piece that is not empty marks the value as not blank even when it fails to parse. So
        // "0,x,,0" keeps nothing yet gives the default bar, while "" or "  " give an empty bar.
        if (!piece.empty())
            blank = false;
        int id = -1;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The whole trimmed piece must be a number: "5x" and an empty piece are skipped.
        if (ec != std::errc() || end != piece.data() + piece.size())
            continue;
        if (id == kSeparator) {
            if (!out.empty() && out.back() != kSeparator)
                out.push_back(kSeparator);
        } else if (std::find(known.begin(), known.end(), id) != known.end() &&
                   std::find(out.begin(), out.end(), id) == out.end()) {
            out.push_back(id);
        }
    }
    if (!out.empty() && out.back() == kSeparator)
        out.pop_back();
    if (out.empty() && !blank)
        return defaults();
    return out;
}

std::string ToolBarLayout::format(const std::vector<int>& buttons) {
    std::string out;
    for (int id : buttons) {
        if (!out.empty())
            out += ',';
        // No spaces between numbers: {1, 0, 2} becomes "1,0,2", which parse reads back unchanged.
        out += std::to_string(id);
    }
    return out;
}

std::vector<int> ToolBarLayout::unused(const std::vector<int>& buttons) {
    std::vector<int> out;
    for (int id : catalogue())
        if (std::find(buttons.begin(), buttons.end(), id) == buttons.end())
            out.push_back(id);
    return out;
}

} // namespace tarnel
