#pragma once
#include <cstdint>

namespace tarnel {

// A page window's identity. Ids are never reused during a run, so a stored id either names the page it was
// taken from or names nothing; it never silently points at another page after tabs move or close.
using PageId = std::uint64_t;
inline constexpr PageId kNoPage = 0;

} // namespace tarnel
