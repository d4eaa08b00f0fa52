/*
 * Gathers a process and all its descendants by scanning /proc once, mapping each numeric entry to
 * its parent, then walking that map from the root. processTreeResidentBytes sums each member's
 * resident pages from statm. returnFreeMemory asks glibc's allocator to release free heap pages.
 */
#include "platform/ProcessMemory.h"

#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tarnel {

namespace {

// The parent of a process from /proc/<pid>/stat (the field after the command, which may hold blanks and
// parentheses, so it is found after the last ')').
pid_t parentOf(const std::filesystem::path& stat) {
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line))
        return -1;
    // rfind is used because the command name in parentheses may itself contain ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 > line.size())
        return -1;
    // ") S 1234 ..."
    try {
        // close + 4 skips ") S " (parenthesis, blank, one-letter state, blank). stol reads the
        // parent pid and stops at the next blank.
        return static_cast<pid_t>(std::stol(line.substr(close + 4)));
    } catch (...) {
        return -1;
    }
}

std::uint64_t residentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(in >> size >> resident))
        return 0;
    // statm's second field is resident pages. For example, 2500 pages × 4096 bytes = 10240000
    // bytes.
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

std::vector<pid_t> processTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process whose stat cannot be read is filed under parent -1, so no walk from a real
        // root reaches it.
        children.emplace(parentOf(it->path() / "stat"), static_cast<pid_t>(std::stol(name)));
    }
    std::vector<pid_t> tree{root};
    // Indexing rather than iterators, because push_back may reallocate the vector during the
    // breadth-first walk. A process that exits before residentOf reads it adds 0.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        auto [from, to] = children.equal_range(tree[i]);
        for (auto it = from; it != to; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

std::uint64_t processTreeResidentBytes(pid_t root) {
    std::uint64_t total = 0;
    for (pid_t pid : processTree(root))
        total += residentOf(pid);
    return total;
}

bool returnFreeMemory() {
#if defined(__GLIBC__)
    // malloc_trim returns 1 when it released memory to the system and 0 otherwise.
    return ::malloc_trim(0) != 0;
#else
    return false;
#endif
}

} // namespace tarnel
