#include "tools/SiteName.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(SiteName, NamesTheSiteAsAFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.Example.com/a/b.html", "example"},
        {"https://news.bbc.co.uk/x", "bbc"},           // four labels: the second
        {"http://example.com/", "com"},                // two labels: the second
        {"http://127.0.0.1:8080/p", "127.0.0.1_8080"}, // a numeric host stays whole
        {"http://localhost/", "localhost"},
        {"file:///C:\\pages\\a.html", "c"}, // the drive is all that is left
        {"http://a.b:81/", "b_81"},
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(siteName(url), name) << url;
}
