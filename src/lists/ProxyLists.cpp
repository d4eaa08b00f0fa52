/*
 * Reads and writes the proxy categories of an INI document and numbers the server entries for the
 * proxy menu. It also holds the free helpers around proxies: the plain-text import and export
 * line, the choice of the active server, turning an address into one engine endpoint, and matching
 * hosts against a bypass list. load walks the sections Proxy, Proxy1, and so on, and save writes
 * them back in the same order, so category index c maps to the same section both ways.
 * numberServerEntries must run before serverEntry, which finds entries by the menuIndex it leaves
 * behind.
 */
#include "lists/ProxyLists.h"

#include "base/Ascii.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>

namespace tarnel {

namespace {

// Category 0 is the bare "Proxy" section and category 3 is "Proxy3"; load and save both use this,
// so the indexes line up.
std::string sectionOf(std::size_t category) {
    return category == 0 ? std::string("Proxy") : "Proxy" + std::to_string(category);
}

// Speeds outside 0 to 5 are pinned to the nearer end: 9 becomes 5 and -2 becomes 0.
int clampSpeed(int speed) {
    return std::clamp(speed, 0, 5);
}

// Server drops out of the switch to the final return, which also covers any value outside the
// enum.
const std::string& defaultNameOf(ProxyKind kind, const ProxyLists::DefaultNames& names) {
    switch (kind) {
    case ProxyKind::Web:
        return names.web;
    case ProxyKind::Translation:
        return names.translation;
    case ProxyKind::Server:
        break;
    }
    return names.server;
}

// Greedy '*' with a single backtrack point: after a mismatch following a star, the star absorbs
// one more text character and matching resumes just past it. '?' matches any one character. For
// example, "*.example.com" against "a.example.com": the star first matches nothing and fails at
// 'a', then absorbs 'a', and the rest matches.
bool wildcardMatch(std::string_view pattern, std::string_view text) {
    // Iterative '*' matching: no recursion for long patterns.
    std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars can match the empty rest of the text, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

// CR, LF and NUL are removed anywhere, not only at the ends, so "a\nb" becomes "ab" before the
// trim.
std::string cleanProxyText(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\0')
            out += c;
    return ascii::trim(out);
}

bool sameProxyAddress(std::string_view a, std::string_view b) {
    return ascii::lower(a) == ascii::lower(b);
}

// Entry keys are 1-based (proxy1, proxy2, and so on) and stop at the first empty or missing
// address, so a gap hides every later entry. A missing speed reads as 3, and every speed read is
// clamped.
ProxyLists ProxyLists::load(const IniDocument& file, const std::string& defaultBypass,
                            const DefaultNames& names) {
    ProxyLists lists;
    for (std::size_t c = 0;; ++c) {
        const std::string section = sectionOf(c);
        const std::string name = file.value(section, "CategoryName").value_or("");
        if (name.empty())
            break;
        ProxyCategory category;
        for (int k = 1;; ++k) {
            const std::string n = std::to_string(k);
            const std::string address = file.value(section, "proxy" + n).value_or("");
            if (address.empty())
                break;
            ProxyEntry e;
            e.address = address;
            e.name = file.value(section, "alias" + n).value_or("");
            e.speed = clampSpeed(ProfileFile::parseInt(file.value(section, "speed" + n).value_or("3"), 3));
            category.entries.push_back(std::move(e));
        }
        // A section without ProxyByPass takes the caller's default bypass, not an empty one.
        category.bypass = file.value(section, "ProxyByPass").value_or(defaultBypass);
        category.type = ProfileFile::parseInt(file.value(section, "ProxyType").value_or("0"), 0);
        category.translation = ProfileFile::parseInt(file.value(section, "Translation").value_or("0"), 0);
        category.name = name;
        lists.categories_.push_back(std::move(category));
    }
    // Fallbacks are appended after the file's categories, in web, translation, server order. The
    // braces follow ProxyCategory's fields (entries, bypass, name, type, translation), so only the
    // server fallback bypasses "<local>".
    if (!lists.first(ProxyKind::Web))
        lists.categories_.push_back({{}, "", names.web, 1, 0});
    if (!lists.first(ProxyKind::Translation))
        lists.categories_.push_back({{}, "", names.translation, 1, 1});
    if (!lists.first(ProxyKind::Server))
        lists.categories_.push_back({{}, "<local>", names.server, 0, 0});
    return lists;
}

// Keys are renumbered from 1 over the kept entries, so a skipped empty address leaves no gap that
// would end the list on the next load. An alias may be written empty.
std::string ProxyLists::save(const DefaultNames& names) const {
    IniDocument doc;
    for (std::size_t c = 0; c < categories_.size(); ++c) {
        const ProxyCategory& category = categories_[c];
        const std::string section = sectionOf(c);
        int k = 0;
        for (const ProxyEntry& e : category.entries) {
            const std::string address = cleanProxyText(e.address);
            if (address.empty())
                continue;
            const std::string n = std::to_string(++k);
            doc.set(section, "proxy" + n, address);
            doc.set(section, "speed" + n, std::to_string(clampSpeed(e.speed)));
            doc.set(section, "alias" + n, cleanProxyText(e.name));
        }
        std::string name = cleanProxyText(category.name);
        // load stops at the first empty CategoryName, so an empty name here would drop this
        // category and every later one.
        if (name.empty())
            name = defaultNameOf(category.kind(), names);
        doc.set(section, "CategoryName", name);
        doc.set(section, "ProxyByPass", cleanProxyText(category.bypass));
        doc.set(section, "ProxyType", std::to_string(category.type));
        doc.set(section, "Translation", std::to_string(category.translation));
    }
    return doc.serialize();
}

// The const overload reuses this one through const_cast; this function changes nothing.
ProxyCategory* ProxyLists::first(ProxyKind kind) {
    for (ProxyCategory& c : categories_)
        if (c.kind() == kind)
            return &c;
    return nullptr;
}

const ProxyCategory* ProxyLists::first(ProxyKind kind) const {
    return const_cast<ProxyLists*>(this)->first(kind);
}

// Example: a server category with A, a "--x" separator and B, then a web category, then a server
// category with C, gives A=0, separator -1, B=1, every web entry -1 and C=2.
void ProxyLists::numberServerEntries() {
    int n = 0;
    for (ProxyCategory& c : categories_)
        for (ProxyEntry& e : c.entries)
            e.menuIndex = c.kind() == ProxyKind::Server && !e.separator() ? n++ : -1;
}

// A negative argument never matches, so the -1 left on unnumbered entries can't be looked up. The
// category is written only when an entry is found.
const ProxyEntry* ProxyLists::serverEntry(int menuIndex, const ProxyCategory** category) const {
    for (const ProxyCategory& c : categories_)
        for (const ProxyEntry& e : c.entries)
            if (menuIndex >= 0 && e.menuIndex == menuIndex) {
                if (category)
                    *category = &c;
                return &e;
            }
    return nullptr;
}

// The system proxy wins over the lists. Among the lists, the first entry with a matching address
// gives its name, even an empty one.
std::string ProxyLists::nameFor(std::string_view address, std::string_view systemProxy,
                                std::string_view systemName) const {
    if (address.empty())
        return {};
    if (!systemProxy.empty() && sameProxyAddress(address, systemProxy))
        return std::string(systemName);
    for (const ProxyCategory& c : categories_)
        for (const ProxyEntry& e : c.entries)
            if (sameProxyAddress(e.address, address))
                return e.name;
    return std::string(address);
}

// A list of 0 or below has no target and returns false, and 2, 3 and higher all go to the first
// translation category. The duplicate check uses the cleaned address and looks only inside the
// target category.
bool ProxyLists::addIfAbsent(int list, const std::string& address, const std::string& name, int speed) {
    ProxyCategory* target = list == 1  ? first(ProxyKind::Web)
                            : list > 1 ? first(ProxyKind::Translation)
                                       : nullptr;
    const std::string clean = cleanProxyText(address);
    if (!target || clean.empty())
        return false;
    for (const ProxyEntry& e : target->entries)
        if (sameProxyAddress(e.address, clean))
            return false;
    ProxyEntry e;
    e.address = clean;
    // A name that cleans to nothing falls back to the address.
    e.name = cleanProxyText(name).empty() ? clean : cleanProxyText(name);
    e.speed = clampSpeed(speed);
    target->entries.push_back(std::move(e));
    return true;
}

// An address starting with "--" is also skipped. Each ';' piece gives one line: "proto=addr"
// becomes "addr@PROTO" and a bare piece becomes "addr@HTTP", with the cleaned name after '#'. For
// example, "http=a:1;socks=b:2" named P gives "a:1@HTTP#P" and "b:2@SOCKS#P". The speed is not
// written.
std::vector<std::string> exportProxyLines(const ProxyEntry& entry) {
    std::vector<std::string> lines;
    if (entry.separator() || entry.address.rfind("--", 0) == 0)
        return lines;
    std::string_view rest = entry.address;
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        const std::string piece = ascii::trim(rest.substr(0, semi));
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        if (piece.empty())
            continue;
        const std::size_t eq = piece.find('=');
        std::string line = eq != std::string::npos && eq > 0
                               ? piece.substr(eq + 1) + "@" + ascii::upper(piece.substr(0, eq))
                               : piece + "@HTTP";
        lines.push_back(line + "#" + cleanProxyText(entry.name));
    }
    return lines;
}

// Fields start at '@' (type), '$' (speed), '&' (read past and dropped) or '#' (name), and each
// runs to the next of these characters. A line with no separator, or one that starts with a
// separator, is taken whole as the address.
std::optional<ImportedProxy> parseProxyLine(std::string_view line) {
    constexpr std::string_view kSeparators = "@$&#";
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    std::string address, type, speed, name;
    const std::size_t firstSep = line.find_first_of(kSeparators);
    if (firstSep == std::string_view::npos || firstSep == 0) {
        address = std::string(line);
    } else {
        address = std::string(line.substr(0, firstSep));
        std::size_t at = firstSep;
        while (at < line.size()) {
            const char sep = line[at];
            const std::size_t next = line.find_first_of(kSeparators, at + 1);
            if (next == at + 1)
                break; // a separator right after another ends the line's fields
            const std::string field(
                line.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
            if (sep == '@')
                type = field;
            else if (sep == '$')
                speed = field;
            else if (sep == '#')
                name = field;
            if (next == std::string_view::npos)
                break;
            at = next;
        }
    }
    while (!address.empty() && (address.back() == ' ' || address.back() == '\t'))
        address.pop_back();
    address = cleanProxyText(address);
    if (address.empty())
        return std::nullopt;
    ImportedProxy p;
    p.name = cleanProxyText(name).empty() ? address : cleanProxyText(name);
    // Any type other than empty or "HTTP" becomes a lower-case protocol prefix: "b:2@SOCKS" gives
    // "socks=b:2". The compare is case-sensitive, so "a:1@http" gives "http=a:1".
    p.address = !type.empty() && type != "HTTP" ? ascii::lower(type) + "=" + address : address;
    // An empty '$' field or "6" gives speed 3; any other value, "5" included, gives 0.
    p.speed = speed.empty() || speed == "6" ? 3 : 0;
    return p;
}

// Matching is on the address alone, with case ignored. A matched entry keeps its address and menu
// number and takes the new name and speed; a new entry starts at menu number -1.
void importProxy(ProxyCategory& category, const ImportedProxy& proxy) {
    for (ProxyEntry& e : category.entries)
        if (sameProxyAddress(e.address, proxy.address)) {
            e.name = proxy.name;
            e.speed = proxy.speed;
            return;
        }
    category.entries.push_back({-1, proxy.name, proxy.address, proxy.speed});
}

// The state is taken by value and the new one returned. Choosing the entry already in use turns
// the proxy off but leaves current, currentName and bypass as they were.
ProxyServerState chooseProxyServer(ProxyServerState state, const ProxyEntry& entry,
                                   const std::string& categoryBypass) {
    if (state.enabled && sameProxyAddress(state.current, entry.address)) {
        state.enabled = false;
        return state;
    }
    state.enabled = true;
    state.current = entry.address;
    state.currentName = entry.name;
    state.bypass = categoryBypass;
    return state;
}

// An enabled state without an address borrows the system proxy, bypass and name and writes them
// into state. With no system proxy either, the state is switched off, so the next call answers
// Direct.
ProxyApply decideProxyApply(ProxyServerState& state, std::string_view systemProxy,
                            std::string_view systemBypass, std::string_view systemName) {
    if (!state.enabled)
        return ProxyApply::Direct;
    if (state.current.empty()) {
        if (systemProxy.empty()) {
            state.enabled = false;
            return ProxyApply::NoAddress;
        }
        state.current = systemProxy;
        state.currentName = systemName;
        state.bypass = systemBypass;
    }
    return ProxyApply::Server;
}

std::optional<ProxyEndpoint> parseProxyEndpoint(std::string_view address) {
    std::optional<ProxyEndpoint> http, socks;
    std::string_view rest = address;
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        std::string piece = ascii::trim(rest.substr(0, semi));
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        std::string protocol = "http";
        if (const std::size_t eq = piece.find('='); eq != std::string::npos) {
            protocol = ascii::lower(ascii::trim(piece.substr(0, eq)));
            piece = ascii::trim(piece.substr(eq + 1));
        }
        if (const std::size_t scheme = piece.find("://"); scheme != std::string::npos) {
            const std::string s = ascii::lower(piece.substr(0, scheme));
            if (s.rfind("socks", 0) == 0)
                protocol = "socks";
            piece = piece.substr(scheme + 3);
        }
        while (!piece.empty() && piece.back() == '/')
            piece.pop_back();
        // The last colon is used, so "[::1]:8080" splits before 8080, and the brackets are
        // stripped below. A piece starting with ':' has no host and is skipped.
        const std::size_t colon = piece.rfind(':');
        if (colon == std::string::npos || colon == 0)
            continue;
        const std::string portText = piece.substr(colon + 1);
        int port = ProfileFile::parseInt(portText, -1);
        // The port must be all digits and 1 to 65535, so "80x" or "-1" skips the piece.
        if (port <= 0 || port > 65535 || portText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ProxyEndpoint e{protocol.rfind("socks", 0) == 0, piece.substr(0, colon), port};
        if (e.host.size() > 2 && e.host.front() == '[' && e.host.back() == ']')
            e.host = e.host.substr(1, e.host.size() - 2);
        if (!e.socks && !http && (protocol == "http" || protocol == "https"))
            http = e;
        else if (e.socks && !socks)
            socks = e;
    }
    return http ? http : socks;
}

// Only the first eight characters are lowered for the scheme test. At least one character must
// follow the scheme, and it may not start a path, query, fragment, port or user part.
bool isWebProxyTemplate(std::string_view address) {
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f)
            return false;
    const std::string lower = ascii::lower(address.substr(0, 8));
    const std::size_t hostAt = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    if (hostAt == 0 || hostAt >= address.size())
        return false;
    const char first = address[hostAt];
    return first != '/' && first != '?' && first != '#' && first != ':' && first != '@';
}

// Items are split on space, semicolon or comma, and the empty items from doubled separators are
// skipped. "<local>" covers dotless names and loopback addresses; every other item is a wildcard
// matched against the whole host. For example, "*.lan" bypasses "nas.lan" but not "lan".
bool proxyBypassed(std::string_view bypassList, std::string_view host) {
    const std::string h = ascii::lower(host);
    std::string_view rest = bypassList;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of(" ;,");
        const std::string item = ascii::lower(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (item.empty())
            continue;
        if (item == "<local>") {
            if (h.find('.') == std::string::npos || h == "127.0.0.1" || h == "::1" || h.rfind("127.", 0) == 0)
                return true;
            continue;
        }
        if (wildcardMatch(item, h))
            return true;
    }
    return false;
}

} // namespace tarnel
