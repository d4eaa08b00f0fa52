/*
 * Supplies the status fields from injected system readers, frame callbacks and a clock. Slow
 * fields (address, memory, dial-up rate) keep a Cached text with the time it was made and read
 * again only after their interval. The traffic fields go to one TrafficMonitor per NetCounter,
 * indexed by the enum's value.
 */
#include "chrome/StatusInfo.h"

#include "chrome/NetDevText.h"
#include "chrome/StatusText.h"

namespace tarnel {

using namespace std::chrono_literals;

StatusInfo::StatusInfo(System system, Frame frame, const Clock& clock)
    : system_(std::move(system)), frame_(std::move(frame)), clock_(clock),
      start_(clock.now()), monitors_{TrafficMonitor(system_.netDev), TrafficMonitor(system_.netDev),
                                     TrafficMonitor(system_.netDev)} {
    // The array is ordered Received, Sent, Total so that monitor() can index it by the NetCounter
    // value.
    monitors_[0].SetCounter(NetCounter::Received);
    monitors_[1].SetCounter(NetCounter::Sent);
    monitors_[2].SetCounter(NetCounter::Total);
}

long long StatusInfo::secondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::seconds>(clock_.now() - start_).count();
}

std::string StatusInfo::localAddress() {
    const Clock::time_point now = clock_.now();
    // Without a network the loopback address is shown, and a network that comes up takes a little longer
    // to be noticed.
    const auto interval = address_.text == "127.0.0.1" ? 20s : 5s;
    // The interval is inclusive: a text made exactly 5 s ago is reused, one made 6 s ago is read
    // again.
    if (address_.at && now - *address_.at <= interval)
        return address_.text;
    address_.at = now;
    address_.text = chooseLocalAddress(system_.addresses());
    return address_.text;
}

std::string StatusInfo::freeMemory() {
    const Clock::time_point now = clock_.now();
    if (memory_.at && now - *memory_.at <= 5s)
        return memory_.text;
    // The time is stamped before the read, so a failed read also waits 5 s before the next try.
    memory_.at = now;
    // A failed read keeps the text shown before.
    if (std::optional<std::string> text = system_.memInfo())
        if (std::optional<long long> mib = memAvailableMiB(*text))
            memory_.text = std::to_string(*mib) + "M";
    return memory_.text;
}

TrafficMonitor& StatusInfo::monitor(NetCounter counter) {
    return monitors_[static_cast<std::size_t>(counter)];
}

double StatusInfo::rateKiB(NetCounter counter) {
    return monitor(counter).Sample(0) / 1024;
}

double StatusInfo::totalMiB(NetCounter counter) {
    return monitor(counter).LastValue(0) / 1048576;
}

std::string StatusInfo::modemRate() {
    const Clock::time_point now = clock_.now();
    // After a failed read the source is tried less often.
    const auto interval = modemFailed_ ? 5s : 1s;
    // Unlike the other caches this compares strictly: a reading exactly one interval old is
    // redone.
    if (modem_.at && now - *modem_.at < interval)
        return modem_.text;
    std::optional<std::uint64_t> bytes;
    if (std::optional<std::string> text = system_.netDev())
        for (const NetDevLine& line : parseNetDev(*text))
            if (line.name.rfind("ppp", 0) == 0) {
                bytes = line.received;
                break;
            }
    modemFailed_ = !bytes;
    if (!bytes) {
        // No dial-up connection: nothing to show.
        modem_ = {{}, now};
        modemBytes_.reset();
        return modem_.text;
    }
    const std::optional<Clock::time_point> before = modem_.at;
    modem_.at = now;
    // A rate needs two readings, so the first after a start or a dropped connection shows 0.00;
    // for example, 2048 bytes more over 2 s gives 1.00.
    if (modemBytes_ && before) {
        const double seconds = std::chrono::duration<double>(now - *before).count();
        modem_.text = formatRate(static_cast<double>(counterDelta(*modemBytes_, *bytes)) / seconds / 1024);
    } else {
        modem_.text = formatRate(0);
    }
    modemBytes_ = bytes;
    return modem_.text;
}

} // namespace tarnel
