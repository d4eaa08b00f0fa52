/*
 * Finds the uid that owns a local TCP connection by scanning the kernel's /proc/net/tcp and tcp6
 * tables for a row whose local port is peerPort and whose remote port is ourPort. Each table is
 * read whole into a string, split into lines, and the first eight blank-separated fields of each
 * row are taken. The string-taking overload can be fed any table text directly.
 */
#include "platform/TcpPeerOwner.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace tarnel {

namespace {

// The port of "0100007F:1F90" (address:port, the port in hexadecimal).
std::optional<int> portOf(std::string_view field) {
    const std::size_t colon = field.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    int port = 0;
    const char* first = field.data() + colon + 1;
    const char* last = field.data() + field.size();
    // Base 16, so "0100007F:1F90" gives 0x1F90 = 8080. The whole remainder must parse, or nullopt
    // is returned.
    const auto [end, ec] = std::from_chars(first, last, port, 16);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return port;
}

std::string_view nextField(std::string_view& line) {
    // Columns are separated by runs of blanks, and rows start with padding before the slot number.
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    const std::string_view field = line.substr(0, end);
    // Advances line past the field, so the next call starts at the following column.
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, which yields no rows.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::optional<unsigned> tcpPeerOwner(std::string_view table, int peerPort, int ourPort) {
    bool header = true;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (header) { // the first line names the columns
            header = false;
            continue;
        }
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        std::string_view fields[8];
        for (std::string_view& f : fields)
            f = nextField(line);
        // Rows with fewer than eight fields are skipped.
        if (fields[7].empty())
            continue;
        // The row is seen from the peer's side: its local port is peerPort and its remote port is
        // ourPort. A nullopt from portOf never equals a port.
        if (portOf(fields[1]) != peerPort || portOf(fields[2]) != ourPort)
            continue;
        unsigned uid = 0;
        // The uid column is decimal, and the whole field must parse.
        const auto [p, ec] = std::from_chars(fields[7].data(), fields[7].data() + fields[7].size(), uid);
        if (ec == std::errc() && p == fields[7].data() + fields[7].size())
            return uid;
    }
    return std::nullopt;
}

std::optional<unsigned> tcpPeerOwner(int peerPort, int ourPort) {
    // IPv4 is searched first. The IPv6 table is read only when no IPv4 row matches.
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"})
        if (const auto owner = tcpPeerOwner(readAll(path), peerPort, ourPort))
            return owner;
    return std::nullopt;
}

} // namespace tarnel
