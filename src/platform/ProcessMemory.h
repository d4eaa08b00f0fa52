#pragma once
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace tarnel {

// A process and every process below it at any depth (the engine's helpers and renderers), from /proc.
std::vector<pid_t> processTree(pid_t root);

// The resident memory of a process and every process below it (the engine's helper processes), in bytes,
// from /proc; 0 when it cannot be read.
std::uint64_t processTreeResidentBytes(pid_t root);

// Hands the allocator's free memory back to the system (freed pages otherwise stay counted as the process's
// own); returns whether any was handed back.
bool returnFreeMemory();

} // namespace tarnel
