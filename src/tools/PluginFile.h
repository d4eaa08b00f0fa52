#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class IniDocument;

// What a "plugin.ini" makes of its folder: 0 not a plug-in, 1 a script run in the page, 2 a program.
enum class PluginKind { None = 0, Script = 1, Program = 2 };

// The keys of a plug-in's "plugin.ini" (section "General").
struct PluginInfo {
    PluginKind kind = PluginKind::None;
    std::string name;
    std::string fileName; // the script or the program, relative to the plug-in's folder
    std::string icon;     // "HotIcon", else "Icon", relative to the folder
    std::string comments; // the tooltip, with "\n" as a line break
};

// A page script as a script file holds it: the code between its opening tag and "</script>".
struct PluginScript {
    enum class Language { JavaScript, JScript, VBScript };
    Language language = Language::JavaScript;
    std::string code;
};

class PluginFile {
  public:
    static constexpr int kMaxImport = 250;

    // Only a file named "plugin.ini…" can be a plug-in; then its "Type" and "ModuleType" decide.
    static PluginKind kindOf(const std::filesystem::path& path, const IniDocument& ini);
    static PluginKind kindOf(const std::filesystem::path& path);
    static PluginInfo read(const std::filesystem::path& path, const IniDocument& ini);
    static std::optional<PluginInfo> read(const std::filesystem::path& path);
    // The first tag naming a script language, and the code after it up to "</script>" (any case); a bare
    // "<script>" tag is JavaScript. Nothing when there is no such tag or no closing tag.
    static std::optional<PluginScript> parseScript(std::string_view text);
    // The "plugin.ini" files of folder's subfolders that are plug-ins, by name, "default" (any case)
    // skipped, at most max of them.
    static std::vector<std::filesystem::path> importable(const std::filesystem::path& folder,
                                                         std::size_t max = kMaxImport);
};

} // namespace tarnel
