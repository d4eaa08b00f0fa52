/*
 * Checks that the six download option boxes and the flag word convert into each other in both
 * directions, over five box patterns that include all set and all clear.
 */
#include "lists/DownloadChoices.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(DownloadChoicesTest, BoxesAndFlagWordMatch) {
    struct Case {
        DownloadChoices boxes;
        int flags;
    };
    const Case cases[] = {
        {{true, true, true, true, true, true}, 0x10 | 0x20 | 0x40},
        {{false, false, false, false, false, false}, 0x80 | 0x100 | 0x200},
        {{true, false, false, true, false, true}, 0x10 | 0x200},
        {{false, true, false, false, true, true}, 0x40 | 0x80},
        {{false, false, true, true, true, false}, 0x20 | 0x100},
    };
    for (const Case& c : cases) {
        // The flag value is streamed on failure so the failing case can be told apart.
        EXPECT_EQ(c.boxes.toFlags(), c.flags) << c.flags;
        EXPECT_EQ(DownloadChoices::fromFlags(c.flags), c.boxes) << c.flags;
    }
}
