#pragma once
#include <ctime>
#include <string>

namespace tarnel {

// Which network counter a traffic figure reads.
enum class NetCounter { Received, Sent, Total };

// The figures the status pane's text is made of. The text asks only for the fields its format names, so a
// field that samples a counter is sampled once per build and only when shown.
class StatusFields {
  public:
    virtual ~StatusFields() = default;

    virtual std::tm localTime() = 0;
    // The weekday's name, 0 Sunday to 6 Saturday.
    virtual std::string weekdayName(int day) = 0;
    virtual long long secondsSinceStart() = 0;
    virtual int openPages() = 0;
    virtual int filteredPages() = 0;
    virtual std::string localAddress() = 0;
    virtual std::string freeMemory() = 0;
    // KiB moved since the previous sample of the same counter.
    virtual double rateKiB(NetCounter counter) = 0;
    // The counter's total in MiB.
    virtual double totalMiB(NetCounter counter) = 0;
    virtual std::string modemRate() = 0;
    // Empty while no proxy is in use.
    virtual std::string proxyName() = 0;
    virtual std::string proxyAddress() = 0;
};

} // namespace tarnel
