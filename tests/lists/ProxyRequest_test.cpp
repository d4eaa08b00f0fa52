#include "lists/ProxyRequest.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(ProxyRequest, PlainRequestsGoToTheOriginInOriginFormWithoutTheProxysHeaders) {
    const std::string head = "GET http://Site.test:8080/a/b?q=1#frag HTTP/1.1\r\nHost: site.test:8080\r\n"
                             "Proxy-Connection: keep-alive\r\nProxy-Authorization: Basic c2VjcmV0\r\n"
                             "Accept: */*\r\n\r\n";
    const auto r = parseProxyRequest(head + "body bytes");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->tunnel);
    EXPECT_EQ(r->host, "Site.test");
    EXPECT_EQ(r->port, 8080);
    EXPECT_EQ(r->originTarget, "/a/b?q=1");
    EXPECT_EQ(proxyHeadEnd(head + "body"), head.size());

    const std::string toOrigin = forwardedHead(*r, true);
    EXPECT_EQ(toOrigin,
              "GET /a/b?q=1 HTTP/1.1\r\nHost: site.test:8080\r\nAccept: */*\r\nConnection: close\r\n\r\n");
    // The next proxy gets the absolute address and the credentials meant for it.
    const std::string toProxy = forwardedHead(*r, false);
    EXPECT_EQ(toProxy.rfind("GET http://Site.test:8080/a/b?q=1#frag HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(toProxy.find("Proxy-Authorization: Basic c2VjcmV0\r\n"), std::string::npos);
    EXPECT_NE(toProxy.find("Proxy-Connection: close\r\n"), std::string::npos);
    EXPECT_EQ(toProxy.find("keep-alive"), std::string::npos);
}

TEST(ProxyRequest, TunnelsAndAddressForms) {
    struct Case {
        const char* line;
        bool ok;
        const char* host;
        int port;
        const char* origin;
    };
    const Case cases[] = {
        {"CONNECT secure.test:443 HTTP/1.1", true, "secure.test", 443, ""},
        {"CONNECT [::1]:8443 HTTP/1.1", true, "::1", 8443, ""},
        {"GET http://site.test HTTP/1.1", true, "site.test", 80, "/"},
        {"GET http://site.test?x HTTP/1.0", true, "site.test", 80, "/?x"},
        {"GET http://[::1]:81/p HTTP/1.1", true, "::1", 81, "/p"},
        {"CONNECT secure.test HTTP/1.1", false, "", 0, ""}, // a tunnel names its port
        {"CONNECT a.test:0 HTTP/1.1", false, "", 0, ""},
        {"CONNECT a.test:70000 HTTP/1.1", false, "", 0, ""},
        {"GET /relative HTTP/1.1", false, "", 0, ""},          // not a proxy request
        {"GET https://site.test/ HTTP/1.1", false, "", 0, ""}, // https comes as a tunnel
        {"GET ftp://site.test/ HTTP/1.1", false, "", 0, ""},
        {"GET http://user@evil.test/ HTTP/1.1", false, "", 0, ""}, // no credentials in the address
        {"GET http://a.test/ HTTP/2", false, "", 0, ""},
        {"GET http://a.test/ x HTTP/1.1", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        const auto r = parseProxyRequest(std::string(c.line) + "\r\nHost: x\r\n\r\n");
        ASSERT_EQ(r.has_value(), c.ok) << c.line;
        if (!r)
            continue;
        EXPECT_EQ(r->host, c.host) << c.line;
        EXPECT_EQ(r->port, c.port) << c.line;
        EXPECT_EQ(r->originTarget, c.origin) << c.line;
    }
}

TEST(ProxyRequest, HeadersThatCouldSmuggleARequestAreRefused) {
    for (const char* head : {
             "GET http://a.test/ HTTP/1.1\r\nHost: a\rX: y\r\n\r\n", // a lone CR inside a line
             "GET http://a.test/ HTTP/1.1\r\nHost a.test\r\n\r\n",   // no colon
             "GET http://a.test/ HTTP/1.1\r\nBad Name: v\r\n\r\n",   // a blank inside the name
             "GET http://a.test/\x01 HTTP/1.1\r\nHost: a\r\n\r\n",   // a control in the request line
             "GET http://a.test/ HTTP/1.1\r\nHost: a\r\n",           // not ended yet
         })
        EXPECT_FALSE(parseProxyRequest(head)) << head;
    // The tunnel's head ends where the empty line is: what follows is the tunnel's own data.
    const auto r = parseProxyRequest("CONNECT a.test:443 HTTP/1.1\r\nHost: a.test:443\r\n\r\n\x16\x03\x01");
    ASSERT_TRUE(r);
    EXPECT_EQ(forwardedHead(*r, true), "CONNECT a.test:443 HTTP/1.1\r\nHost: a.test:443\r\n\r\n");
}
