/*
 * Expands a status format: each capital letter becomes a field read from StatusFields, and any
 * other character is copied. A Build carries the fields and the local time, which is read at most
 * once per text. formatRate and formatSize give numbers fewer decimals as they grow.
 */
#include "chrome/StatusText.h"

#include <cstdio>
#include <optional>

namespace tarnel {
namespace {

std::string printed(const char* form, double value) {
    char buf[64];
    // snprintf truncates to the buffer, so the result is at most 63 characters.
    std::snprintf(buf, sizeof buf, form, value);
    return buf;
}

std::string twoDigits(long long value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", value);
    return buf;
}

// The time is taken once per text, so "D:E:F" never mixes two seconds.
struct Build {
    StatusFields& f;
    std::optional<std::tm> tm;
    const std::tm& time() {
        if (!tm)
            tm = f.localTime();
        return *tm;
    }
};

std::string field(char letter, Build& b) {
    StatusFields& f = b.f;
    switch (letter) {
    case 'A':
        return std::to_string(b.time().tm_year + 1900);
    case 'B':
        return std::to_string(b.time().tm_mon + 1);
    case 'C':
        return std::to_string(b.time().tm_mday);
    case 'D':
        return twoDigits(b.time().tm_hour);
    case 'E':
        return twoDigits(b.time().tm_min);
    case 'F':
        return twoDigits(b.time().tm_sec);
    case 'G':
        return f.weekdayName(b.time().tm_wday);
    case 'H': {
        // Whole days are dropped: the hours count within the current day.
        const long long s = f.secondsSinceStart() < 0 ? 0 : f.secondsSinceStart();
        return twoDigits(s / 3600 % 24) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60);
    }
    case 'I':
        return std::to_string(f.openPages());
    case 'J':
        return std::to_string(f.filteredPages());
    case 'K':
        return f.localAddress();
    case 'L':
        return f.freeMemory();
    case 'M':
        return formatRate(f.rateKiB(NetCounter::Received));
    case 'N':
        return formatRate(f.rateKiB(NetCounter::Sent));
    case 'O':
        return formatRate(f.rateKiB(NetCounter::Total));
    case 'P':
        return formatSize(f.totalMiB(NetCounter::Received));
    case 'Q':
        return formatSize(f.totalMiB(NetCounter::Sent));
    case 'R':
        return formatSize(f.totalMiB(NetCounter::Total));
    case 'S':
        return f.modemRate();
    case 'T':
        return f.proxyName();
    case 'U':
        return f.proxyAddress();
    // Capitals without a field (V to Z) expand to nothing.
    default:
        return {};
    }
}

} // namespace

std::string formatRate(double value) {
    // For example, 3.14159 gives "3.14", 42.57 gives "42.6", and 512.4 gives " 512", padded to
    // four columns by the width.
    if (value < 10)
        return printed("%.2f", value);
    if (value < 100)
        return printed("%.1f", value);
    return printed("%4.0f", value);
}

// The same steps with an M after the number and no padding: 1234.4 gives "1234M".
std::string formatSize(double value) {
    if (value < 10)
        return printed("%.2fM", value);
    if (value < 100)
        return printed("%.1fM", value);
    return printed("%.0fM", value);
}

std::string BuildStatusText(std::string_view format, StatusFields& fields) {
    std::string out;
    Build build{fields, std::nullopt};
    // Only ASCII capitals are fields; lower case letters and the bytes of multibyte characters are
    // copied as they are.
    for (char c : format) {
        if (c >= 'A' && c <= 'Z')
            out += field(c, build);
        else
            out += c;
    }
    return out;
}

} // namespace tarnel
