#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnel;

TEST(ProcessMemory, TheTreeHoldsChildrenAndGrandchildrenAndTheirMemoryCounts) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A child with a child of its own: both wait to be ended.
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            pause();
            _exit(0);
        }
        const pid_t ids[2] = {getpid(), grandchild};
        (void)!write(ready[1], ids, sizeof ids);
        pause();
        _exit(0);
    }
    pid_t ids[2] = {0, 0};
    ASSERT_EQ(read(ready[0], ids, sizeof ids), static_cast<ssize_t>(sizeof ids));
    const std::vector<pid_t> tree = processTree(getpid());
    EXPECT_EQ(tree.front(), getpid());
    EXPECT_NE(std::find(tree.begin(), tree.end(), ids[0]), tree.end());
    EXPECT_NE(std::find(tree.begin(), tree.end(), ids[1]), tree.end());
    EXPECT_EQ(processTree(ids[1]), std::vector<pid_t>{ids[1]});
    EXPECT_GT(processTreeResidentBytes(getpid()), processTreeResidentBytes(ids[1]));
    kill(ids[1], SIGKILL);
    kill(ids[0], SIGKILL);
    waitpid(ids[0], nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(ProcessMemory, FreedSmallBlocksAreHandedBackToTheSystem) {
    // Small blocks come from the heap, not from maps of their own; the last one keeps the heap's top in use,
    // so only handing back the free middle can shrink the process.
    constexpr std::size_t kBlock = 4000, kCount = 25000; // about 100 MB
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < kCount; ++i) {
        blocks.push_back(new char[kBlock]);
        std::fill_n(blocks.back(), kBlock, static_cast<char>(i));
    }
    for (std::size_t i = 0; i + 1 < kCount; ++i)
        delete[] blocks[i];
    const std::uint64_t before = processTreeResidentBytes(getpid());
    EXPECT_TRUE(returnFreeMemory());
    const std::uint64_t after = processTreeResidentBytes(getpid());
    EXPECT_LT(after + (50u << 20), before) << before << " -> " << after;
    delete[] blocks.back();
}
#endif
