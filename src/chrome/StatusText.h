#pragma once
#include "chrome/StatusFields.h"

#include <string>
#include <string_view>

namespace tarnel {

// The status pane's text: every uppercase letter A to U of the format is replaced by its field, V to Z are
// dropped, every other character is shown as it is.
std::string BuildStatusText(std::string_view format, StatusFields& fields);

// A rate: two decimals below 10, one below 100, none (padded to four places) above.
std::string formatRate(double value);
// A size in MiB, with the same steps and an "M" after it.
std::string formatSize(double value);

} // namespace tarnel
