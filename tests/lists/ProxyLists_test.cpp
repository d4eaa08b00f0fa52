/*
 * Tests ProxyLists, which loads and saves proxy categories from INI sections named Proxy, Proxy1
 * and Proxy2. It also tests the free functions that check web-proxy templates, choose and apply a
 * server, export and import the plain-text list, parse endpoints and match the bypass list.
 * loadText feeds parsed INI text with "<local>" as the default bypass list and default-constructed
 * names. Saved text is parsed again, so each round trip is checked through the same loader.
 */
#include "lists/ProxyLists.h"
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

using namespace tarnel;

namespace {
// Default-constructed names; with them an empty file yields the three category names checked in
// the first test.
ProxyLists::DefaultNames names() {
    return {};
}
ProxyLists loadText(const std::string& text) {
    // "<local>" is the bypass list given to a category whose section has none, as the gap test
    // checks.
    return ProxyLists::load(IniDocument::parse(text), "<local>", names());
}
std::vector<std::string> categoryNames(const ProxyLists& l) {
    std::vector<std::string> out;
    for (const ProxyCategory& c : l.categories())
        out.push_back(c.name);
    return out;
}
} // namespace

TEST(ProxyLists, AnEmptyFileGivesTheThreeCategoriesAndSavesThemAsThreeSections) {
    ProxyLists lists = loadText("");
    // An empty file still yields the three categories, saved as three sections, one with the
    // default bypass list and one with Translation=1.
    EXPECT_EQ(categoryNames(lists), (std::vector<std::string>{"Web 代理", "翻译代理", "代理服务器"}));
    const IniDocument saved = IniDocument::parse(lists.save(names()));
    EXPECT_EQ(saved.sectionNames(), (std::vector<std::string>{"Proxy", "Proxy1", "Proxy2"}));
    EXPECT_EQ(saved.value("Proxy2", "ProxyByPass").value_or(""), "<local>");
    EXPECT_EQ(saved.value("Proxy1", "Translation").value_or(""), "1");
}

TEST(ProxyLists, APageMayOfferOnlyAnHttpTemplateWithAHost) {
    // Accepted: an http or https scheme in any case followed by a host. Rejected: empty text, no
    // host, other schemes, no scheme, a line break or a blank in the address.
    for (const char* ok : {"http://relay.test/?u=%s", "HTTPS://relay.test/%u", "https://relay.test"})
        EXPECT_TRUE(isWebProxyTemplate(ok)) << ok;
    for (const char* bad : {"", "http://", "https:///x", "javascript:alert(1)//%s", "file:///etc/%s",
                            "relay.test/?u=%s", "http://relay.test/\r\n[Proxy9]", "http://a b/", "ftp://x/"})
        EXPECT_FALSE(isWebProxyTemplate(bad)) << bad;
}

TEST(ProxyLists, AGapEndsTheEntriesAndTheFileRoundTrips) {
    // proxy2 is missing, so the entries end after proxy1 and proxy3 is never read; speed 9 is
    // clamped to 5.
    ProxyLists lists = loadText("[Proxy]\nproxy1=a:1\nalias1=A\nspeed1=9\nproxy3=c:3\nCategoryName=Servers\n"
                                "[Proxy1]\nCategoryName=Empty\nProxyType=1\n");
    ASSERT_EQ(lists.categories().size(), 3u); // plus the missing translation category
    const ProxyCategory& servers = lists.categories()[0];
    ASSERT_EQ(servers.entries.size(), 1u);
    EXPECT_EQ(servers.entries[0].speed, 5); // clamped
    EXPECT_EQ(servers.bypass, "<local>");   // the setting's list when the file has none
    EXPECT_TRUE(lists.categories()[1].entries.empty());

    // Names and addresses never carry a line break into the file; an entry without an address is left out
    // and a nameless category keeps its kind's name, so nothing cuts the lists on the next load.
    lists.categories()[0].entries.push_back({-1, "x\r\ninjected=1", "b:2\n[Evil]", 4});
    lists.categories()[0].entries.push_back({-1, "no address", "", 3});
    lists.categories()[1].name = "";
    const ProxyLists again = loadText(lists.save(names()));
    ASSERT_EQ(again.categories().size(), 3u);
    // The entry with an empty address was left out, so only the loaded one and the renamed one
    // remain.
    ASSERT_EQ(again.categories()[0].entries.size(), 2u);
    EXPECT_EQ(again.categories()[0].entries[1].name, "xinjected=1");
    EXPECT_EQ(again.categories()[0].entries[1].address, "b:2[Evil]");
    EXPECT_EQ(again.categories()[1].name, "Web 代理");
}

TEST(ProxyLists, MenuNumbersSkipSeparatorsAndChoosingTheUsedOneSwitchesItOff) {
    // alias "--" marks a separator, which numberServerEntries skips: a:1 is 0, b:2 is 1 and c:3 in
    // the second category is 2; 3 and -1 give no entry.
    ProxyLists lists = loadText("[Proxy]\nproxy1=a:1\nalias1=A\nproxy2=x\nalias2=--\nproxy3=b:2\nalias3=B\n"
                                "CategoryName=One\nProxyByPass=<local> *.lan\n"
                                "[Proxy1]\nproxy1=c:3\nalias1=C\nCategoryName=Two\n");
    lists.numberServerEntries();
    const ProxyCategory* category = nullptr;
    ASSERT_TRUE(lists.serverEntry(1, &category));
    EXPECT_EQ(lists.serverEntry(1)->name, "B");
    EXPECT_EQ(category->name, "One");
    EXPECT_EQ(lists.serverEntry(2)->name, "C");
    EXPECT_FALSE(lists.serverEntry(3));
    EXPECT_FALSE(lists.serverEntry(-1));

    // From the default state, choosing B turns the proxy on with b:2 and its category's bypass
    // list; choosing a:1 switches to it, and choosing the current server again turns the proxy
    // off.
    ProxyServerState s = chooseProxyServer({}, *lists.serverEntry(1), category->bypass);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.current, "b:2");
    EXPECT_EQ(s.bypass, "<local> *.lan");
    s = chooseProxyServer(s, *lists.serverEntry(0), "");
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.current, "a:1");
    s = chooseProxyServer(s, *lists.serverEntry(0), "");
    EXPECT_FALSE(s.enabled);

    // nameFor returns the alias of an entry whose address matches in any case, the system label
    // when the address is the system one, and otherwise the address itself.
    EXPECT_EQ(lists.nameFor("B:2", "sys:8", "IE 代理服务器"), "B"); // case ignored
    EXPECT_EQ(lists.nameFor("sys:8", "sys:8", "IE 代理服务器"), "IE 代理服务器");
    EXPECT_EQ(lists.nameFor("other:9", "", ""), "other:9");
}

TEST(ProxyLists, SwitchingOnWithoutAnAddressFallsBackToTheSystemOrFails) {
    ProxyServerState s{true, "", "", ""};
    // Switched on with no address and no system address gives NoAddress and clears enabled; a
    // system address fills current and its name and gives Server; switched off gives Direct.
    EXPECT_EQ(decideProxyApply(s, "", "", "IE"), ProxyApply::NoAddress);
    EXPECT_FALSE(s.enabled);
    s = {true, "", "", ""};
    EXPECT_EQ(decideProxyApply(s, "sys:3128", "<local>", "IE"), ProxyApply::Server);
    EXPECT_EQ(s.current, "sys:3128");
    EXPECT_EQ(s.currentName, "IE");
    s.enabled = false;
    EXPECT_EQ(decideProxyApply(s, "sys:3128", "", "IE"), ProxyApply::Direct);
}

TEST(ProxyLists, ExportAndImportOfThePlainTextList) {
    // Export writes address@TYPE#name: a socks= prefix gives SOCKS, a bare address HTTP, an
    // address with several protocols one line each, and a "--" separator nothing.
    EXPECT_EQ(exportProxyLines({-1, "A", "10.0.0.1:8080", 3}),
              std::vector<std::string>{"10.0.0.1:8080@HTTP#A"});
    EXPECT_EQ(exportProxyLines({-1, "办公室", "socks=10.0.0.1:1080", 3}),
              std::vector<std::string>{"10.0.0.1:1080@SOCKS#办公室"});
    EXPECT_EQ(exportProxyLines({-1, "M", "http=h:1;socks=h:2", 3}),
              (std::vector<std::string>{"h:1@HTTP#M", "h:2@SOCKS#M"}));
    EXPECT_TRUE(exportProxyLines({-1, "--", "x", 3}).empty());

    struct Case {
        const char* line;
        const char* address; // nullptr: skipped
        const char* name;
        int speed;
    } cases[] = {
        {"10.0.0.1:8080@HTTP#A", "10.0.0.1:8080", "A", 3},
        {"10.0.0.1:1080@SOCKS#办公室", "socks=10.0.0.1:1080", "办公室", 3},
        {"h:1$6#Fast", "h:1", "Fast", 3},
        {"h:1$2#Slow", "h:1", "Slow", 0},
        {"h:1  ", "h:1", "h:1", 3},
        {"@HTTP#x", "@HTTP#x", "@HTTP#x", 3}, // a separator at the start: the whole line is the address
        {"h:1@#name", "h:1", "h:1", 3},       // two separators in a row end the fields
        {"   ", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto p = parseProxyLine(c.line);
        if (!c.address) {
            EXPECT_FALSE(p) << c.line;
            continue;
        }
        ASSERT_TRUE(p) << c.line;
        EXPECT_EQ(p->address, c.address) << c.line;
        EXPECT_EQ(p->name, c.name) << c.line;
        EXPECT_EQ(p->speed, c.speed) << c.line;
    }

    // Round trip into an empty category, then the same address again updates instead of adding.
    ProxyCategory category;
    // Importing the same address again updates the entry in place, taking the new name and the
    // speed from "$1".
    importProxy(category, *parseProxyLine(exportProxyLines({-1, "A", "10.0.0.1:8080", 3})[0]));
    importProxy(category, *parseProxyLine("10.0.0.1:8080$1#Renamed"));
    ASSERT_EQ(category.entries.size(), 1u);
    EXPECT_EQ(category.entries[0].name, "Renamed");
    EXPECT_EQ(category.entries[0].speed, 0);
}

TEST(ProxyLists, EndpointsAndTheBypassList) {
    struct Case {
        const char* address;
        bool valid;
        bool socks;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:8080", true, false, "127.0.0.1", 8080},
        {"http://proxy.lan:3128/", true, false, "proxy.lan", 3128},
        {"socks=s:1080", true, true, "s", 1080},
        {"socks=s:1080;http=h:80", true, false, "h", 80}, // the HTTP one first
        {"[::1]:8080", true, false, "::1", 8080},
        {"noport", false, false, "", 0},
        {"h:0", false, false, "", 0},
        {"h:99999", false, false, "", 0},
        {"h:80x", false, false, "", 0},
    };
    for (const Case& c : cases) {
        // Accepted forms are host:port, an http URL, a socks= prefix, a list with the HTTP part
        // preferred and a bracketed IPv6 host; a missing port, port 0, a port above 65535 and text
        // after the port are rejected.
        const auto e = parseProxyEndpoint(c.address);
        ASSERT_EQ(e.has_value(), c.valid) << c.address;
        if (!e)
            continue;
        EXPECT_EQ(e->socks, c.socks) << c.address;
        EXPECT_EQ(e->host, c.host) << c.address;
        EXPECT_EQ(e->port, c.port) << c.address;
    }
    EXPECT_TRUE(proxyBypassed("<local>", "intranet"));
    EXPECT_TRUE(proxyBypassed("<local>", "127.0.0.1"));
    EXPECT_FALSE(proxyBypassed("<local>", "example.com"));
    EXPECT_TRUE(proxyBypassed("<local> *.Example.com", "www.example.COM"));
    EXPECT_FALSE(proxyBypassed("*.example.com", "example.org"));
    EXPECT_FALSE(proxyBypassed("", "intranet"));
}

TEST(ProxyLists, APageAddsToTheWebOrTranslationListOnce) {
    ProxyLists lists = loadText("");
    // Index 1 adds to the web list and 2 to the translation list; 0 is refused, as are an address
    // already present in any case and one made only of a line break. Speed 9 is clamped to 5, and
    // an empty name takes the address.
    EXPECT_TRUE(lists.addIfAbsent(1, "http://w/?u=%s", "W", 9));
    EXPECT_FALSE(lists.addIfAbsent(1, "HTTP://W/?u=%s", "W again", 3));
    EXPECT_TRUE(lists.addIfAbsent(2, "http://t/%s", "", 3));
    EXPECT_FALSE(lists.addIfAbsent(0, "http://z/%s", "Z", 3));
    EXPECT_FALSE(lists.addIfAbsent(1, "\r\n", "empty", 3));
    EXPECT_EQ(lists.first(ProxyKind::Web)->entries.at(0).speed, 5);
    EXPECT_EQ(lists.first(ProxyKind::Translation)->entries.at(0).name, "http://t/%s");
}
