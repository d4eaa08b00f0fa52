/*
 * Checks PageResources::parse, which turns lines of the form kind, tab, address into a list of
 * PageResource entries.
 */
#include "lists/PageResources.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(PageResourcesTest, TheAnswerGivesEachAddressOncePerKindWithoutInlineData) {
    const auto list = PageResources::parse("image\thttp://a/x.png\n"
                                           "script\thttp://a/s.js\n"
                                           "image\thttp://a/x.png\n"
                                           "style\thttp://a/s.css\n"
                                           "image\tdata:image/png;base64,AAAA\n"
                                           "media\tBLOB:http://a/1\n"
                                           "media\thttp://a/v.mp4\n"
                                           "frame\thttp://a/f.html\n"
                                           "no tab here\n"
                                           "script\t\n"
                                           "image\thttp://a/s.js");
    // Of the eleven lines, five remain: the repeated image x.png, the data: and BLOB: addresses,
    // the frame line, the line with no tab and the script with no address are not in the result.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].url, "http://a/x.png");
    EXPECT_EQ(list[1].kind, PageResource::Kind::Script);
    EXPECT_EQ(list[2].kind, PageResource::Kind::Style);
    EXPECT_EQ(list[3].url, "http://a/v.mp4");
    EXPECT_EQ(list[3].kind, PageResource::Kind::Media);
    // The same address as another kind is another resource.
    EXPECT_EQ(list[4].kind, PageResource::Kind::Image);
    EXPECT_EQ(list[4].url, "http://a/s.js");
    EXPECT_TRUE(PageResources::parse("").empty());
}
