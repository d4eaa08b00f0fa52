#pragma once
#include <string>

namespace tarnel {

// What a program page may do with "tnExec": run a harmless command, run one only after the user agreed to
// the question, or nothing at all.
struct ExternalCommandDecision {
    enum class Kind { Refuse, Run, Ask } kind = Kind::Refuse;
    std::string question; // for Ask: "你想" + the menu text before "(" + " ?"
};

ExternalCommandDecision decideExternalCommand(int commandId);

} // namespace tarnel
