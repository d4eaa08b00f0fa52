/*
 * Reads figures about the machine for the status pane: free memory from /proc/meminfo text, the
 * IPv4 addresses of the network interfaces through getifaddrs, and whole /proc files.
 * memAvailableMiB and chooseLocalAddress only work on what they are handed, so they can run on
 * text and lists made up for them. readInterfaceAddresses and readSystemFile do the reading that
 * feeds them.
 */
#include "chrome/SystemFigures.h"

#include "platform/ProfileFile.h"

#include <arpa/inet.h>
#include <charconv>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace tarnel {

std::optional<long long> memAvailableMiB(std::string_view meminfo) {
    constexpr std::string_view key = "MemAvailable:";
    std::size_t at = 0;
    // The key counts only at the start of a line. A longer key that ends in the same letters is
    // passed over, and the search goes on after it.
    while ((at = meminfo.find(key, at)) != std::string_view::npos) {
        if (at == 0 || meminfo[at - 1] == '\n')
            break;
        at += key.size();
    }
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = meminfo.substr(at + key.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    long long kib = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kib);
    if (ec != std::errc() || end == rest.data())
        return std::nullopt;
    // KiB to MiB, rounded down: "MemAvailable:   2048000 kB" gives 2048000 >> 10 = 2000, and
    // from_chars stops at the space before "kB".
    return kib >> 10;
}

std::string chooseLocalAddress(const std::vector<InterfaceAddress>& addresses) {
    for (const InterfaceAddress& a : addresses)
        if (a.up && !a.loopback && !a.address.empty())
            return a.address;
    return "127.0.0.1";
}

std::vector<InterfaceAddress> readInterfaceAddresses() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            continue;
        out.push_back({i->ifa_name ? i->ifa_name : "", text, (i->ifa_flags & IFF_LOOPBACK) != 0,
                       (i->ifa_flags & IFF_UP) != 0});
    }
    freeifaddrs(list);
    return out;
}

std::optional<std::string> readSystemFile(const std::string& path) {
    bool ok = false;
    std::string text = readWholeFile(path, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace tarnel
