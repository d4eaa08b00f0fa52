#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Which buttons the main tool bar holds and in what order, as the user arranged them. A separator is 0.
// Stored as the commands' numbers separated by commas.
class ToolBarLayout {
  public:
    static constexpr int kSeparator = 0;

    // The buttons the bar can hold, in the order of their images in the skin's tool bar strips.
    static const std::vector<int>& catalogue();
    // The bar of a new profile (the setting's default), also what a damaged value gives.
    static std::vector<int> defaults();

    // Unknown numbers and repeated buttons are dropped, and so are separators at either end or next to
    // another; a value that names no button at all but is not blank gives the default bar, so a damaged
    // value never leaves the user without one.
    static std::vector<int> parse(std::string_view text);
    static std::string format(const std::vector<int>& buttons);
    // The catalogue's buttons that the bar does not hold, in catalogue order.
    static std::vector<int> unused(const std::vector<int>& buttons);
};

} // namespace tarnel
