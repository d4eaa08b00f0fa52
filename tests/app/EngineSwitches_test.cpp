/*
 * Checks that withEngineSwitches adds --process-per-site and
 * ProcessSharingWithDefaultSiteInstances to a switch string. Runs of spaces collapse to one. The
 * feature goes into the last --disable-features list, an empty list is filled where it stands, and
 * nothing already given is added twice.
 */
#include "app/EngineSwitches.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(EngineSwitches, AddsWhatIsMissingAndKeepsWhatWasGiven) {
    struct Case {
        const char* given;
        const char* expected;
    };
    const Case cases[] = {
        {"", "--process-per-site --disable-features=ProcessSharingWithDefaultSiteInstances"},
        {"  --disable-gpu   --no-sandbox ", "--disable-gpu --no-sandbox --process-per-site "
                                            "--disable-features=ProcessSharingWithDefaultSiteInstances"},
        // The user's own disabled features stay; only the last list counts, so that one is extended.
        {"--disable-features=A --process-per-site --disable-features=B,C",
         "--disable-features=A --process-per-site "
         "--disable-features=B,C,ProcessSharingWithDefaultSiteInstances"},
        {"--disable-features=",
         "--disable-features=ProcessSharingWithDefaultSiteInstances --process-per-site"},
        // Given already: nothing doubled.
        {"--process-per-site --disable-features=X,ProcessSharingWithDefaultSiteInstances",
         "--process-per-site --disable-features=X,ProcessSharingWithDefaultSiteInstances"},
    };
    // The given text goes into the failure message, so a failing case can be told from the others.
    for (const Case& c : cases)
        EXPECT_EQ(withEngineSwitches(c.given), c.expected) << c.given;
}

} // namespace
} // namespace tarnel
