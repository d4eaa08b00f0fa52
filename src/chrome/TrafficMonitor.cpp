/*
 * Measures network traffic per interface from /proc/net/dev text that the Reader callback
 * supplies. The constructor fixes the interface list once. Sample reads the text anew, refreshes
 * the stored line of every known interface, and gives the byte difference from the previous
 * sample. It does so only when that previous sample was of the same interface, which lastIndex_
 * and previous_ record. LastValue reports, from the stored lines, the raw counter that SetCounter
 * chose.
 */
#include "chrome/TrafficMonitor.h"

#include <algorithm>
#include <limits>

namespace tarnel {

std::uint64_t counterDelta(std::uint64_t before, std::uint64_t now) {
    if (now >= before)
        return now - before;
    constexpr std::uint64_t k32 = std::numeric_limits<std::uint32_t>::max();
    if (before <= k32)
        return (k32 - before) + now + 1;
    return 0;
}

TrafficMonitor::TrafficMonitor(Reader read) : read_(std::move(read)) {
    std::vector<NetDevLine> found;
    if (std::optional<std::string> text = read_())
        for (NetDevLine& line : parseNetDev(*text))
            if (line.name != "lo")
                found.push_back(line);
    // Idle devices (an unused bridge or queue device listed before the network card) go last, so the first
    // interface is one that carries traffic.
    std::stable_partition(found.begin(), found.end(),
                          [](const NetDevLine& l) { return l.received != 0 || l.sent != 0; });
    for (const NetDevLine& line : found) {
        names_.push_back(line.name);
        // Counters stay zero until the first read, and LastValue takes a zero as "not read yet".
        last_.push_back({line.name, 0, 0});
    }
}

std::uint64_t TrafficMonitor::valueOf(const NetDevLine& line) const {
    switch (counter_) {
    case NetCounter::Received:
        return line.received;
    case NetCounter::Sent:
        return line.sent;
    case NetCounter::Total:
        break;
    }
    return line.received + line.sent;
}

double TrafficMonitor::Sample(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= names_.size())
        return 0;
    std::optional<std::string> text = read_();
    if (!text)
        return 0;
    const std::vector<NetDevLine> now = parseNetDev(*text);
    // Every known interface's line is stored, not only i's, so LastValue of the others reflects
    // this read too.
    for (std::size_t k = 0; k < names_.size(); ++k)
        for (const NetDevLine& line : now)
            if (line.name == names_[k])
                last_[k] = line;
    for (const NetDevLine& line : now) {
        if (line.name != names_[static_cast<std::size_t>(i)])
            continue;
        double result = 0;
        if (i == lastIndex_) {
            // Each direction is its own counter and wraps on its own.
            const std::uint64_t in = counterDelta(previous_.received, line.received);
            const std::uint64_t out = counterDelta(previous_.sent, line.sent);
            result = static_cast<double>(counter_ == NetCounter::Received ? in
                                         : counter_ == NetCounter::Sent   ? out
                                                                          : in + out);
        }
        lastIndex_ = i;
        previous_ = line;
        return result;
    }
    return 0;
}

std::uint64_t TrafficMonitor::valueOf(std::size_t i) const {
    return valueOf(last_[i]);
}

double TrafficMonitor::LastValue(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= names_.size())
        return 0;
    // Reading through Sample also makes i the interface sampled last. The next Sample(i) then
    // measures from this reading.
    if (valueOf(static_cast<std::size_t>(i)) == 0)
        Sample(i);
    return static_cast<double>(valueOf(static_cast<std::size_t>(i)));
}

} // namespace tarnel
