/*
 * Keeps a short history of cumulative byte counts to derive a download speed, and formats sizes,
 * speeds and time left for display.
 */
#include "tools/TransferRate.h"

#include "lang/Lang.h"
#include "lang/StringIds.h"

#include <cmath>
#include <cstdio>

namespace tarnel {

void TransferRate::add(time_point when, int64_t totalBytes) {
    samples_.emplace_back(when, totalBytes);
    // At least two samples always stay, so a pause longer than the 3-second window still leaves a
    // span to measure.
    while (samples_.size() > 2 && when - samples_.front().first > kWindow)
        samples_.pop_front();
}

double TransferRate::bytesPerSecond() const {
    if (samples_.size() < 2)
        return 0;
    auto span = std::chrono::duration<double>(samples_.back().first - samples_.front().first).count();
    if (span <= 0)
        return 0;
    // Samples of 1000 bytes at 0 s and 5000 bytes at 2 s give 2000 bytes per second.
    return static_cast<double>(samples_.back().second - samples_.front().second) / span;
}

// Binary units: 1536 gives "1.5 KB", 1023 gives "1023 B".
std::string TransferRate::formatBytes(int64_t bytes) {
    char buf[32];
    if (bytes < 1024)
        std::snprintf(buf, sizeof buf, "%lld B", static_cast<long long>(bytes));
    else if (bytes < 1024 * 1024)
        std::snprintf(buf, sizeof buf, "%.1f KB", bytes / 1024.0);
    else if (bytes < 1024LL * 1024 * 1024)
        std::snprintf(buf, sizeof buf, "%.1f MB", bytes / (1024.0 * 1024));
    else
        std::snprintf(buf, sizeof buf, "%.2f GB", bytes / (1024.0 * 1024 * 1024));
    return buf;
}

std::string TransferRate::formatRate(double bytesPerSecond) {
    return formatBytes(static_cast<int64_t>(std::llround(bytesPerSecond))) + "/s";
}

std::string TransferRate::formatRemaining(int64_t received, int64_t total, double bytesPerSecond) {
    if (total <= 0 || received >= total || bytesPerSecond <= 0)
        return {};
    // Seconds round up, so 0.2 s left shows "0:01"; 65 s gives "1:05" and 3725 s gives "1:02:05",
    // each after the kTimeLeft text.
    auto seconds = static_cast<long long>(std::ceil(static_cast<double>(total - received) / bytesPerSecond));
    char buf[48];
    if (seconds >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", seconds / 60, seconds % 60);
    return LoadLangString(str::kTimeLeft) + buf;
}

} // namespace tarnel
