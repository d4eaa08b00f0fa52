/*
 * Pins the URL rules: how a web-proxy template wraps an address, how strings are classed as
 * navigable, naming a file or looking like a folder, and how local paths, page URLs and error-page
 * reload addresses are derived from strings.
 */
#include "view/PageUrl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tarnel;

// ======================================================================= web proxy URL

TEST(WebProxyUrl, BuildsTheAddressTheProxyFetches) {
    struct Case {
        const char* templ;
        const char* url;
        std::optional<std::string> expected;
    } cases[] = {
        // "%s" takes the whole URL encoded as one component, query and all
        {"http://p/?u=%s", "http://a.b/c?d=1&e=2#f", "http://p/?u=http%3A%2F%2Fa.b%2Fc%3Fd%3D1%26e%3D2%23f"},
        {"http://p/?u=%s&b=1", "www.a.b/x y", "http://p/?u=http%3A%2F%2Fwww.a.b%2Fx%20y&b=1"},
        {"http://p/?u=%s", "http://a.b/~x-y_z.1", "http://p/?u=http%3A%2F%2Fa.b%2F~x-y_z.1"},
        {"http://p/?u=%s", "http://a.b/\xE4\xB8\xAD", "http://p/?u=http%3A%2F%2Fa.b%2F%E4%B8%AD"},
        // "%S" takes it raw; no placeholder appends it
        {"http://p/%S", "http://a.b/c?d=1", "http://p/http://a.b/c?d=1"},
        {"http://p/go.php?u=", "https://a.b/", "http://p/go.php?u=https://a.b/"},
        {"http://p/go.php?u=", "www.a.b", "http://p/go.php?u=http://www.a.b"},
        // not a web address: navigate plainly
        {"http://p/?u=%s", "ftp://a.b/", std::nullopt},
        {"http://p/?u=%s", "about:blank", std::nullopt},
        {"http://p/?u=%s", "javascript:go()", std::nullopt},
        // already going through this proxy: no second wrapping
        {"http://p/?u=%s", "http://p/?u=http%3A%2F%2Fa.b%2F", std::nullopt},
        {"http://p/go.php?u=", "http://p/go.php?u=http://a.b/", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webProxyUrl(c.templ, c.url), c.expected) << c.templ << " + " << c.url;
}

// ======================================================================= URL rules

TEST(PageUrlRules, Classification) {
    struct Case {
        const char* url;
        bool navigable;
        bool file;
        bool folder;
    } cases[] = {
        {"http://a.b/", true, false, false},
        {"www.a.b", true, true, false},
        {"ftp.a.b", true, true, false},
        {"res://x.dll/err.htm", true, true, false},
        {"about:blank", true, false, false},
        {"C:\\docs", true, false, true},
        {"C:", true, false, true},
        {"C:/docs/a.txt", true, true, true},
        {"file:///home/u/", true, false, true},
        {"file:///home/u/a.txt", true, true, true},
        {"file:///home/u/a.", true, false, true},
        {"\\\\server\\share", false, false, true},
        {"shell:Desktop", false, false, true},
        {"javascript:go()", false, false, false},
        {"javascript:a.go()", false, true, false}, // a '.' after every separator counts as a file name
        {"about:blankx", false, false, false},
        {"mailto:a@b", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNavigableLink(c.url), c.navigable) << c.url;
        EXPECT_EQ(namesAFile(c.url), c.file) << c.url;
        EXPECT_EQ(looksLikeFolderUrl(c.url), c.folder) << c.url;
    }
    EXPECT_EQ(normalisePageUrl("C:\\a\\b"), "file:///C:/a/b");
    EXPECT_EQ(normalisePageUrl("http://a\\b"), "http://a\\b");
}

TEST(PageUrlRules, LocalFolderPathsAndErrorPageReload) {
    // The path is percent-decoded, and only an empty or localhost host is accepted; a remote host,
    // an encoded NUL or a string that is not a file URL gives nullopt.
    EXPECT_EQ(localPathOfFileUrl("file:///home/u/My%20Docs/"), std::filesystem::path("/home/u/My Docs/"));
    EXPECT_EQ(localPathOfFileUrl("file://localhost/tmp"), std::filesystem::path("/tmp"));
    EXPECT_EQ(localPathOfFileUrl("file://server/share"), std::nullopt);
    EXPECT_EQ(localPathOfFileUrl("file:///a%00b"), std::nullopt);
    EXPECT_EQ(localPathOfFileUrl("C:\\docs"), std::nullopt);

    EXPECT_EQ(errorPageReloadUrl("res://ieframe.dll/dnserror.htm#http://a.b/"), "http://a.b/");
    EXPECT_EQ(errorPageReloadUrl("#http://a.b/"), "#http://a.b/");
    EXPECT_EQ(errorPageReloadUrl("res://x/e.htm#file://C:\\a\\b.htm"), "file:///C:/a/b.htm");
    EXPECT_EQ(errorPageReloadUrl("file:///C:\\a"), "file:///C:/a");
}
