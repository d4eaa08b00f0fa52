#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class IniDocument;

// One entry of the extension tool list.
struct ExternalTool {
    std::string name;       // a name beginning with "--" makes the entry a separator
    std::string command;    // program, document or "plugin.ini" path, maybe in double quotes
    std::string parameters; // "$current_url" stands for the active page's address
    std::string folder;     // working folder; shorter than 2 characters: the program's own folder
    bool autoStart = false;
    bool autoClose = false;
    bool run = false; // the run mark

    bool separator() const { return name.rfind("--", 0) == 0; }
    bool operator==(const ExternalTool&) const = default;
};

// The tool list in section "ExUtils" of the settings file: name<i>, cmds<i>, para<i>, path<i>, sta<i>,
// cls<i>, run<i>, counted from 1.
class ToolList {
  public:
    static constexpr std::string_view kSection = "ExUtils";
    // The menu and bar ids 3584 + i hold at most this many entries.
    static constexpr int kMaxEntries = 256;

    // Entries 1, 2, ... until an index without a name key.
    static std::vector<ExternalTool> load(const IniDocument& ini);
    // Replaces the section by the list: names and commands always, the others only when set. Values
    // holding a line break or NUL are dropped (they would add keys).
    static void save(IniDocument& ini, const std::vector<ExternalTool>& tools);
};

} // namespace tarnel
