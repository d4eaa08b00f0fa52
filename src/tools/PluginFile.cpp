/*
 * Reads plugin descriptions from "plugin.ini" files, taking every key from the General section,
 * and pulls the code out of a plugin's script text. kindOf decides whether a file describes a
 * usable button plugin, read fills in the details, and importable scans a folder's subfolders for
 * files that kindOf accepts.
 */
#include "tools/PluginFile.h"

#include "base/Ascii.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <system_error>

namespace tarnel {

namespace {
constexpr std::string_view kGeneral = "General";

// A missing key reads as an empty string, so callers test with empty() rather than checking for
// absence.
std::string valueOf(const IniDocument& ini, std::string_view key) {
    return ini.value(kGeneral, key).value_or("");
}

std::optional<IniDocument> readIni(const std::filesystem::path& path) {
    bool ok = false;
    std::string text = readWholeFile(path, &ok);
    if (!ok)
        return std::nullopt;
    return IniDocument::parse(text);
}
} // namespace

PluginKind PluginFile::kindOf(const std::filesystem::path& path, const IniDocument& ini) {
    // rfind at position 0 is a starts-with test on the lowered file name, so "Plugin.INI" passes,
    // and so does any name that merely begins with it.
    if (ascii::lower(path.filename().string()).rfind("plugin.ini", 0) != 0)
        return PluginKind::None;
    const std::string type = ascii::lower(valueOf(ini, "Type"));
    if (type != "button" && type != "kvplugin_button")
        return PluginKind::None;
    const std::string module = ascii::lower(valueOf(ini, "ModuleType"));
    return module == "script" ? PluginKind::Script : module == "exe" ? PluginKind::Program : PluginKind::None;
}

// The name is checked before the file is read, so other files cost no read; a file that cannot be
// read is None.
PluginKind PluginFile::kindOf(const std::filesystem::path& path) {
    if (ascii::lower(path.filename().string()).rfind("plugin.ini", 0) != 0)
        return PluginKind::None;
    const auto ini = readIni(path);
    return ini ? kindOf(path, *ini) : PluginKind::None;
}

PluginInfo PluginFile::read(const std::filesystem::path& path, const IniDocument& ini) {
    PluginInfo info;
    // The kind is recorded but not required: a file that kindOf rejects still yields its values,
    // with kind None.
    info.kind = kindOf(path, ini);
    info.name = valueOf(ini, "Name");
    info.fileName = valueOf(ini, "FileName");
    info.icon = valueOf(ini, "HotIcon");
    if (info.icon.empty())
        info.icon = valueOf(ini, "Icon");
    std::string comments = valueOf(ini, "Comments");
    // Each backslash followed by n becomes a line break; the search resumes at the inserted break,
    // which cannot start another match.
    for (std::size_t at = 0; (at = comments.find("\\n", at)) != std::string::npos;)
        comments.replace(at, 2, "\n");
    info.comments = std::move(comments);
    return info;
}

std::optional<PluginInfo> PluginFile::read(const std::filesystem::path& path) {
    const auto ini = readIni(path);
    if (!ini)
        return std::nullopt;
    return read(path, *ini);
}

std::optional<PluginScript> PluginFile::parseScript(std::string_view text) {
    // Tags are searched in a lowered copy, and the code is cut from text at the same offsets, so
    // the code keeps its case.
    const std::string lowered = ascii::lower(text);
    std::optional<PluginScript::Language> language;
    std::size_t codeFrom = 0;
    // The first tag that names a language opens the script; a plain "<script>" is the page's default.
    for (std::size_t open = lowered.find('<'); open != std::string::npos;
         open = lowered.find('<', open + 1)) {
        const std::size_t close = lowered.find('>', open);
        if (close == std::string::npos)
            break;
        const std::string_view tag = std::string_view(lowered).substr(open, close - open + 1);
        if (tag.find("javascript") != std::string_view::npos)
            language = PluginScript::Language::JavaScript;
        else if (tag.find("jscript") != std::string_view::npos)
            language = PluginScript::Language::JScript;
        else if (tag.find("vbscript") != std::string_view::npos)
            language = PluginScript::Language::VBScript;
        else if (tag == "<script>")
            language = PluginScript::Language::JavaScript;
        // A tag that names no language, such as "<html>", leaves language unset, and the scan
        // moves on to the next '<'. "<SCRIPT LANGUAGE=VBScript>x</script>" gives VBScript with
        // code "x".
        if (language) {
            codeFrom = close + 1;
            break;
        }
    }
    if (!language)
        return std::nullopt;
    const std::size_t end = lowered.find("</script>", codeFrom);
    if (end == std::string::npos)
        return std::nullopt;
    return PluginScript{*language, std::string(text.substr(codeFrom, end - codeFrom))};
}

std::vector<std::filesystem::path> PluginFile::importable(const std::filesystem::path& folder,
                                                          std::size_t max) {
    std::vector<std::filesystem::path> subfolders;
    std::error_code ec;
    // A listing error ends the scan with what was gathered so far; an entry whose type cannot be
    // read is skipped as not being a folder.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (ascii::lower(name) == "default")
            continue;
        subfolders.push_back(it->path());
    }
    // The listing's order differs between file systems; by name the same folder always imports the same.
    std::sort(subfolders.begin(), subfolders.end());
    std::vector<std::filesystem::path> found;
    for (const auto& sub : subfolders) {
        // max caps the plugins found, not the folders looked at, and a max of 0 returns nothing.
        if (found.size() >= max)
            break;
        const auto ini = sub / "plugin.ini";
        if (kindOf(ini) != PluginKind::None)
            found.push_back(ini);
    }
    return found;
}

} // namespace tarnel
