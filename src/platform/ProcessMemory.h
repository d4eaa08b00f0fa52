#pragma once
#include <cstdint>
#include <sys/types.h>

namespace tarnel {

// The resident memory of a process and every process below it (the engine's helper processes), in bytes,
// from /proc; 0 when it cannot be read.
std::uint64_t processTreeResidentBytes(pid_t root);

} // namespace tarnel
