#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// tarnel [--profile DIR] [--screenshot FILE] [--lang FILE] [URL|FILE]
struct CommandLine {
    std::optional<std::string> profileDir;
    std::optional<std::string> screenshot;
    std::optional<std::string> languageFile;
    std::string target;      // the one URL or file; empty when none
    bool endQuietly = false; // a component-server switch: there is nothing to serve here
    std::string error;       // set when the line cannot be understood
};

// args excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

} // namespace tarnel
