#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class IniDocument;

// One proxy: a server ("host:port", or "socks=host:port" for another protocol) or a web-proxy template.
struct ProxyEntry {
    int menuIndex = -1; // number given by the last build of the proxy menu
    std::string name;   // "--" at its start makes a separator in the menus
    std::string address;
    int speed = 3; // 0 (invalid) to 5 (fastest), the user's own mark

    bool separator() const { return name.rfind("--", 0) == 0; }
};

enum class ProxyKind { Server, Web, Translation };

struct ProxyCategory {
    std::vector<ProxyEntry> entries;
    std::string bypass; // addresses that skip the proxy server, separated by spaces; "<local>" for local ones
    std::string name;
    int type = 0;        // 0 proxy server, else web proxy
    int translation = 0; // 1: a translation-proxy list

    ProxyKind kind() const {
        return translation != 0 ? ProxyKind::Translation : type != 0 ? ProxyKind::Web : ProxyKind::Server;
    }
};

// The proxy categories of "Proxy.ini": sections "Proxy", "Proxy1", ...; each with proxyK / speedK / aliasK
// entries (an empty address ends them) and "CategoryName" (an empty one ends the categories).
class ProxyLists {
  public:
    struct DefaultNames {
        std::string server = "代理服务器";
        std::string web = "Web 代理";
        std::string translation = "翻译代理";
    };

    // Reads the file; then a web, a translation and a server category are added when the file has none.
    static ProxyLists load(const IniDocument& file, const std::string& defaultBypass,
                           const DefaultNames& names);
    // The whole file, written from this snapshot. Line breaks and NULs never reach it; an entry without an
    // address or a category without a name would cut the lists on the next load, so they are written with
    // what stands in for them (the entry is left out, the category takes its kind's default name).
    std::string save(const DefaultNames& names) const;

    std::vector<ProxyCategory>& categories() { return categories_; }
    const std::vector<ProxyCategory>& categories() const { return categories_; }
    // The first category of a kind, or nothing.
    ProxyCategory* first(ProxyKind kind);
    const ProxyCategory* first(ProxyKind kind) const;

    // Numbers the proxy servers' entries for the menu, separators left out, counting across the server
    // categories in order; every other entry loses its number.
    void numberServerEntries();
    // The entry the menu numbered n, and its category.
    const ProxyEntry* serverEntry(int menuIndex, const ProxyCategory** category = nullptr) const;

    // The name shown for a proxy server's address: the system's, an entry's, else the address itself.
    std::string nameFor(std::string_view address, std::string_view systemProxy,
                        std::string_view systemName) const;

    // A page's "addProxy": list 1 is the web-proxy category, a larger one the translation category. True when
    // a new entry was appended.
    bool addIfAbsent(int list, const std::string& address, const std::string& name, int speed);

  private:
    std::vector<ProxyCategory> categories_;
};

// Whether a page may offer this as a web or translation proxy: an http or https address with a host, with no
// blank or control character in it.
bool isWebProxyTemplate(std::string_view address);

// A proxy text without line breaks or NULs, trimmed.
std::string cleanProxyText(std::string_view text);
// Whether two addresses name the same proxy (ASCII case ignored).
bool sameProxyAddress(std::string_view a, std::string_view b);

// The plain-text list of import and export: "address@TYPE$speed&x#name".
// One line per protocol of the entry ("http=a:1;socks=b:2" gives two); none for a separator.
std::vector<std::string> exportProxyLines(const ProxyEntry& entry);
struct ImportedProxy {
    std::string address;
    std::string name;
    int speed = 3;
};
std::optional<ImportedProxy> parseProxyLine(std::string_view line);
// Updates the entry with the same address (name and speed), else appends one.
void importProxy(ProxyCategory& category, const ImportedProxy& proxy);

// The process-wide proxy server as chosen by the user.
struct ProxyServerState {
    bool enabled = false;
    std::string current;
    std::string currentName;
    std::string bypass;
};
// Picking an entry of the proxy menu: the one in use switches the proxy off, any other switches it on.
ProxyServerState chooseProxyServer(ProxyServerState state, const ProxyEntry& entry,
                                   const std::string& categoryBypass);

// What to give the engine: a direct connection, the server, or nothing because no address is known
// (message 138, and the switch goes off).
enum class ProxyApply { Direct, Server, NoAddress };
ProxyApply decideProxyApply(ProxyServerState& state, std::string_view systemProxy,
                            std::string_view systemBypass, std::string_view systemName);

// "host:port", "http://host:port" or a protocol list "http=h:1;socks=h:2" as the engine's one proxy: the
// first HTTP one, else the first SOCKS one.
struct ProxyEndpoint {
    bool socks = false;
    std::string host;
    int port = 0;
};
std::optional<ProxyEndpoint> parseProxyEndpoint(std::string_view address);

// Whether a host skips the proxy server by the bypass list: "<local>" for names without a dot and loopback
// addresses, "*" wildcards, ASCII case ignored.
bool proxyBypassed(std::string_view bypassList, std::string_view host);

} // namespace tarnel
