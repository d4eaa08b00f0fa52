#include "app/IdleWork.h"

#include <gtest/gtest.h>

using tarnel::IdleWork;

TEST(IdleWork, RefreshOn32ndPassOneToolPerPassOneSavePerBurst) {
    std::vector<int> refreshes;
    int tools = 0, saves = 0;
    IdleWork w({[&](int v) { refreshes.push_back(v); }, [&] { return ++tools < 3; }, [&] { ++saves; }});
    w.setFirstInstance(true);
    w.requestFavRefresh(2);
    w.setSettingsDirty();
    w.setSettingsDirty();
    EXPECT_TRUE(w.onIdle(0));
    EXPECT_FALSE(w.onIdle(1));
    EXPECT_EQ(saves, 1);
    for (int pass = 2; pass <= 30; ++pass)
        w.onIdle(pass);
    EXPECT_TRUE(refreshes.empty()); // 31 passes so far
    w.onIdle(31);                   // the 32nd pass after the request
    EXPECT_EQ(refreshes, (std::vector<int>{2}));
    w.onIdle(32);
    EXPECT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(tools, 3); // two started, the third call found the list exhausted
    EXPECT_FALSE(w.firstInstance());
}
