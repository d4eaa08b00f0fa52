#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// One IPv4 address of a network interface.
struct InterfaceAddress {
    std::string name;
    std::string address; // dotted
    bool loopback = false;
    bool up = false;
};

// The memory a new program could use without swapping ("MemAvailable" of /proc/meminfo), in MiB.
std::optional<long long> memAvailableMiB(std::string_view meminfo);
// The address of the first interface that is up and not loopback; "127.0.0.1" when there is none.
std::string chooseLocalAddress(const std::vector<InterfaceAddress>& addresses);
// The system's IPv4 addresses in the order it lists them.
std::vector<InterfaceAddress> readInterfaceAddresses();
// A whole file (of /proc), or nothing when it cannot be read.
std::optional<std::string> readSystemFile(const std::string& path);

} // namespace tarnel
