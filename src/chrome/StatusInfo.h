#pragma once
#include "chrome/StatusFields.h"
#include "chrome/SystemFigures.h"
#include "chrome/TrafficMonitor.h"
#include "platform/Clock.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// The status pane's fields on this system: the network counters, the local address and free memory with
// their caches, the dial-up rate, and what the frame knows (time, pages, filtered pages, proxy).
class StatusInfo : public StatusFields {
  public:
    struct System {
        std::function<std::optional<std::string>()> netDev;  // /proc/net/dev
        std::function<std::optional<std::string>()> memInfo; // /proc/meminfo
        std::function<std::vector<InterfaceAddress>()> addresses;
    };
    struct Frame {
        std::function<std::tm()> localTime;
        std::function<std::string(int day)> weekdayName;
        std::function<int()> openPages;
        std::function<int()> filteredPages;
        std::function<std::string()> proxyName;
        std::function<std::string()> proxyAddress;
    };

    // The start time is taken now.
    StatusInfo(System system, Frame frame, const Clock& clock);

    std::tm localTime() override { return frame_.localTime(); }
    std::string weekdayName(int day) override { return frame_.weekdayName(day); }
    long long secondsSinceStart() override;
    int openPages() override { return frame_.openPages(); }
    int filteredPages() override { return frame_.filteredPages ? frame_.filteredPages() : 0; }
    std::string localAddress() override;
    std::string freeMemory() override;
    double rateKiB(NetCounter counter) override;
    double totalMiB(NetCounter counter) override;
    std::string modemRate() override;
    std::string proxyName() override { return frame_.proxyName ? frame_.proxyName() : std::string(); }
    std::string proxyAddress() override {
        return frame_.proxyAddress ? frame_.proxyAddress() : std::string();
    }

  private:
    // A slow field's text and when it was last made.
    struct Cached {
        std::string text;
        std::optional<Clock::time_point> at;
    };
    TrafficMonitor& monitor(NetCounter counter);

    System system_;
    Frame frame_;
    const Clock& clock_;
    Clock::time_point start_;
    std::array<TrafficMonitor, 3> monitors_;
    Cached address_;
    Cached memory_;
    // The dial-up rate: received bytes of the first ppp interface over the time between readings.
    Cached modem_;
    std::optional<std::uint64_t> modemBytes_;
    bool modemFailed_ = false;
};

} // namespace tarnel
