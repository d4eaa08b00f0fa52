#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// One interface of the kernel's network counters (/proc/net/dev).
struct NetDevLine {
    std::string name;
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};

// The interfaces of a /proc/net/dev text in their order; heading lines and lines that do not parse are
// skipped.
std::vector<NetDevLine> parseNetDev(std::string_view text);

} // namespace tarnel
