#pragma once

// Symbolic names of the command ids. Every user action is a plain integer command that the
// frame's single dispatcher receives; code refers to them through these constants.

namespace tarnel::cmd {

#define TARNEL_COMMAND(symbol, id, text) inline constexpr int symbol = id;
#include "base/CommandList.inc"
#undef TARNEL_COMMAND

} // namespace tarnel::cmd
