#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// The first step for any text about to be opened as a page: line breaks removed, blanks trimmed at both
// ends.
std::string CleanOpenText(std::string_view text);

// Script and mail addresses never open a page. Schemes are case-insensitive, so these tests are too.
bool HoldsRefusedScheme(std::string_view text);
bool StartsWithRefusedScheme(std::string_view text);

} // namespace tarnel
