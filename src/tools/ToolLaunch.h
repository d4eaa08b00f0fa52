#pragma once
#include "tools/PluginFile.h"
#include "tools/ToolList.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// How an entry of the tool list runs: a program with its arguments (never through a shell), a document
// handed to the desktop's opener, or a script plug-in's file run in a page.
struct ToolLaunch {
    enum class Kind { Nothing, Program, Open, Script };
    Kind kind = Kind::Nothing;
    std::string program;                // the program, or the document for Open
    std::vector<std::string> arguments; // each one argument of the program
    std::string workingFolder;
    std::string scriptFile; // for Script: the plug-in's script file
};

class ToolLaunchPlan {
  public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    struct Context {
        std::string programFolder; // the program's folder, ending with '/'
        Environment environment;
        // True for a file the system may run (a program); false for a document or a missing file.
        std::function<bool(const std::string& path)> isProgram;
    };

    // The command with one pair of double quotes dropped, "%NAME%" expanded when it begins with '%', and a
    // leading "./" or ".\" made the program's folder.
    static std::string resolveCommand(std::string_view command, const Context& context);
    // Words of a parameter text: blanks separate them, double quotes group them (and are removed).
    static std::vector<std::string> splitArguments(std::string_view text);
    // A page's address as a tool receives it: a "file:" address becomes the local path (decoded).
    static std::string pageArgument(std::string_view pageUrl);
    // Every argument holding "$current_url" gets the address in its place, still as one argument.
    static std::vector<std::string> substitute(std::vector<std::string> arguments, std::string_view token,
                                               std::string_view value);
    // The plan for entry: pageUrl is the active page's address (empty without one). forAutoStart starts
    // the program alone, without parameters or working folder, and never runs a script plug-in.
    static ToolLaunch plan(const ExternalTool& entry, std::string_view pageUrl, const Context& context,
                           bool forAutoStart = false);
    // The folder part of a path, ending with '/' (empty when there is none).
    static std::string folderOf(std::string_view path);
};

} // namespace tarnel
