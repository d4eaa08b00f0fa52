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
