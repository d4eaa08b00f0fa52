#include "lists/ProxyRequest.h"

#include "base/Ascii.h"

#include <charconv>

namespace tarnel {

namespace {

// Tab is allowed because header values may hold it. Any other byte below 0x20, such as a bare CR
// inside a line, rejects the request.
bool hasControl(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 && c != '\t')
            return true;
    return false;
}

// "host:port" or "[v6]:port"; the port is required when defaultPort is 0.
bool splitAuthority(std::string_view authority, int defaultPort, std::string& host, int& port) {
    // An '@', '/' or space anywhere rejects the authority. A bracketed host needs at least one
    // character inside. An unbracketed host may not hold a second colon, so an IPv6 address
    // without brackets fails.
    if (authority.empty() || authority.find_first_of("@/ ") != std::string_view::npos)
        return false;
    std::string_view portText;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close < 2)
            return false;
        host = std::string(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return false;
            portText = rest.substr(1);
        }
    } else {
        const std::size_t colon = authority.rfind(':');
        // With no colon, rfind gives npos and the whole authority becomes the host.
        host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            portText = authority.substr(colon + 1);
        if (host.empty() || host.find(':') != std::string::npos)
            return false;
    }
    if (portText.empty()) {
        port = defaultPort;
        return port > 0;
    }
    // from_chars stops at the first non-digit, so requiring the end to be reached rejects "80x". A
    // '+' sign fails to parse, and "-1" fails the range check.
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    return ec == std::errc() && end == portText.data() + portText.size() && port > 0 && port <= 65535;
}

bool isProxyHeader(std::string_view name) {
    const std::string n = ascii::lower(name);
    return n == "proxy-connection" || n == "proxy-authorization" || n == "connection" || n == "keep-alive";
}

} // namespace

std::size_t proxyHeadEnd(std::string_view buffer) {
    // The result is the offset just past the blank line, where a body would start, or npos while
    // the head is incomplete.
    const std::size_t at = buffer.find("\r\n\r\n");
    return at == std::string_view::npos ? at : at + 4;
}

std::optional<ProxyRequest> parseProxyRequest(std::string_view head) {
    const std::size_t end = proxyHeadEnd(head);
    if (end == std::string_view::npos)
        return std::nullopt;
    head = head.substr(0, end - 2); // every line, each with its CR LF
    ProxyRequest r;
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t s1 = requestLine.find(' ');
    const std::size_t s2 = s1 == std::string_view::npos ? s1 : requestLine.find(' ', s1 + 1);
    if (s2 == std::string_view::npos || requestLine.find(' ', s2 + 1) != std::string_view::npos)
        return std::nullopt;
    r.method = std::string(requestLine.substr(0, s1));
    r.target = std::string(requestLine.substr(s1 + 1, s2 - s1 - 1));
    r.version = std::string(requestLine.substr(s2 + 1));
    if (r.method.empty() || r.target.empty() || r.version.rfind("HTTP/1.", 0) != 0 || hasControl(requestLine))
        return std::nullopt;

    if (r.method == "CONNECT") {
        r.tunnel = true;
        if (!splitAuthority(r.target, 0, r.host, r.port))
            return std::nullopt;
    } else {
        constexpr std::string_view kScheme = "http://";
        if (ascii::lower(r.target.substr(0, kScheme.size())) != kScheme)
            return std::nullopt;
        const std::string_view rest = std::string_view(r.target).substr(kScheme.size());
        const std::size_t pathAt = rest.find_first_of("/?#");
        if (!splitAuthority(rest.substr(0, pathAt), 80, r.host, r.port))
            return std::nullopt;
        std::string path =
            pathAt == std::string_view::npos ? std::string() : std::string(rest.substr(pathAt));
        if (const std::size_t hash = path.find('#'); hash != std::string::npos)
            path.erase(hash);
        r.originTarget = path.empty() || path.front() != '/' ? "/" + path : path;
    }

    // The loop stops when the next line would start at the head's end, which after the trim is
    // where the blank line was. A header name must be non-empty with no space or tab before ':',
    // and one bad line rejects the whole request.
    while (lineEnd != std::string_view::npos && lineEnd + 2 < head.size()) {
        const std::size_t from = lineEnd + 2;
        lineEnd = head.find("\r\n", from);
        const std::string_view line = head.substr(from, lineEnd - from);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 || hasControl(line) ||
            line.find_first_of(" \t") < colon)
            return std::nullopt;
        r.headers.emplace_back(std::string(line.substr(0, colon)),
                               std::string(ascii::trim(line.substr(colon + 1))));
    }
    return r;
}

// Toward the origin, a plain request uses the path-only target. A tunnel keeps "host:port" and
// gets no Connection header.
std::string forwardedHead(const ProxyRequest& r, bool toOrigin) {
    std::string out =
        r.method + ' ' + (toOrigin && !r.tunnel ? r.originTarget : r.target) + ' ' + r.version + "\r\n";
    for (const auto& [name, value] : r.headers) {
        if (isProxyHeader(name))
            continue;
        out += name + ": " + value + "\r\n";
    }
    if (!r.tunnel) {
        out += "Connection: close\r\n";
        if (!toOrigin)
            out += "Proxy-Connection: close\r\n";
    }
    // The next proxy may ask for credentials the engine holds: they go to it, never to an origin server.
    if (!toOrigin)
        for (const auto& [name, value] : r.headers)
            if (ascii::lower(name) == "proxy-authorization")
                out += name + ": " + value + "\r\n";
    return out + "\r\n";
}

// Content-Length 0 with Connection: close lets the client read a complete answer that has no body.
std::string proxyStatusReply(int code, std::string_view reason) {
    return "HTTP/1.1 " + std::to_string(code) + ' ' + std::string(reason) +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

} // namespace tarnel
