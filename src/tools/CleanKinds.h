#pragma once
#include "app/SettingKey.h"

#include <array>
#include <vector>

namespace tarnel {

// The traces the program can erase, in the order a clean-all and the exit run them: the bit of
// "CleanAllMode", the command that erases that kind alone, and the key that erases it at exit.
struct CleanKind {
    int bit;
    int command;
    SettingKey atExit;
};

const std::array<CleanKind, 7>& cleanKinds();

// The commands of the kinds whose bits are set, in order.
std::vector<int> cleanCommands(int mask);

} // namespace tarnel
