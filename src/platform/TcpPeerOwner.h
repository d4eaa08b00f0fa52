#pragma once
#include <optional>
#include <string_view>

namespace tarnel {

// The user owning the other end of a TCP connection on this machine, found in the kernel's socket table
// ("/proc/net/tcp" text): the socket whose local port is peerPort and whose remote port is ourPort.
// Nothing when the table has no such socket.
std::optional<unsigned> tcpPeerOwner(std::string_view table, int peerPort, int ourPort);

// The same, read from /proc/net/tcp and /proc/net/tcp6.
std::optional<unsigned> tcpPeerOwner(int peerPort, int ourPort);

} // namespace tarnel
