#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnel {

// One request the engine sends to the program's forwarding proxy, parsed as far as deciding where it goes
// needs: a tunnel ("CONNECT host:port") or a plain request with an absolute http address.
struct ProxyRequest {
    std::string method;
    std::string target; // as sent: "host:port" for a tunnel, the absolute address otherwise
    std::string version;
    bool tunnel = false;
    std::string host; // without the brackets of an IPv6 literal
    int port = 0;
    std::string originTarget; // path and query for the origin server ("/" at least)
    std::vector<std::pair<std::string, std::string>> headers;
};

// Where a request head ends (just after the empty line), or npos while it is incomplete.
std::size_t proxyHeadEnd(std::string_view buffer);

// Nothing for a head that is malformed or that a forwarding proxy does not carry (an origin-form target,
// a scheme other than http, a bad port, a line break inside a header line).
std::optional<ProxyRequest> parseProxyRequest(std::string_view head);

// The head sent on. To the origin server: origin-form target, the proxy's own headers (its credentials
// among them) left out. To the next proxy: the request as it came. Both ask for the connection to close
// after the answer, so one connection never carries requests for two hosts that may be routed differently.
std::string forwardedHead(const ProxyRequest& request, bool toOrigin);

// The answer of the forwarding proxy itself ("HTTP/1.1 502 Bad Gateway" and so on), closing the connection.
std::string proxyStatusReply(int code, std::string_view reason);

} // namespace tarnel
