#pragma once
#include "chrome/NetDevText.h"
#include "chrome/StatusFields.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// Bytes moved through the network interfaces, from the kernel's counters. The interfaces are the ones
// present at creation, loopback left out, those that had carried bytes first; index 0 is the first of them.
class TrafficMonitor {
  public:
    // Returns the current /proc/net/dev text, or nothing when it cannot be read.
    using Reader = std::function<std::optional<std::string>()>;

    explicit TrafficMonitor(Reader read);

    void SetCounter(NetCounter counter) { counter_ = counter; }
    // Bytes counted by interface i since the previous sample of the same interface; 0 on the first
    // sample, after a sample of another interface, for an unknown interface and when the read fails.
    double Sample(int i);
    // The raw counter of interface i as last read, reading first when nothing was read yet.
    double LastValue(int i);
    const std::vector<std::string>& interfaces() const { return names_; }

  private:
    std::uint64_t valueOf(const NetDevLine& line) const;
    std::uint64_t valueOf(std::size_t i) const;

    Reader read_;
    NetCounter counter_ = NetCounter::Total;
    std::vector<std::string> names_;
    std::vector<NetDevLine> last_; // parallel to names_
    int lastIndex_ = -1;
    NetDevLine previous_; // of the interface sampled last
};

// Bytes between two readings of a counter. A 32-bit counter that passed its top starts again from 0 and
// the bytes across the wrap are counted; any other fall (the interface was reset) counts nothing, so a
// rate is never negative.
std::uint64_t counterDelta(std::uint64_t before, std::uint64_t now);

} // namespace tarnel
