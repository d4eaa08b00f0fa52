/*
 * Reads and writes the extension tool list as numbered keys of one settings section. save uses the
 * same numbering load reads back, and writes flags only when true, since load treats a missing
 * flag as false.
 */
#include "tools/ToolList.h"

#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

namespace tarnel {

namespace {
// A missing key, or one ProfileFile::parseInt reads as 0, is false.
bool flagOf(const IniDocument& ini, const std::string& key) {
    const auto v = ini.value(ToolList::kSection, key);
    return v && ProfileFile::parseInt(*v, 0) != 0;
}
} // namespace

std::vector<ExternalTool> ToolList::load(const IniDocument& ini) {
    std::vector<ExternalTool> tools;
    // A missing name key ends the list, so entries after a gap are not loaded; loading also stops
    // at kMaxEntries.
    for (int i = 1; static_cast<int>(tools.size()) < kMaxEntries; ++i) {
        const std::string n = std::to_string(i);
        const auto name = ini.value(kSection, "name" + n);
        if (!name)
            break;
        ExternalTool t;
        t.name = *name;
        t.command = ini.value(kSection, "cmds" + n).value_or("");
        t.parameters = ini.value(kSection, "para" + n).value_or("");
        t.folder = ini.value(kSection, "path" + n).value_or("");
        t.autoStart = flagOf(ini, "sta" + n);
        t.autoClose = flagOf(ini, "cls" + n);
        t.run = flagOf(ini, "run" + n);
        tools.push_back(std::move(t));
    }
    return tools;
}

void ToolList::save(IniDocument& ini, const std::vector<ExternalTool>& tools) {
    // Removing the section first keeps keys of a longer old list from surviving past the new last
    // index.
    ini.removeSection(kSection);
    auto put = [&](const std::string& key, const std::string& value) {
        // A value isStorable rejects is written as an empty string, so the key itself still
        // exists.
        ini.set(kSection, key, ProfileFile::isStorable(value) ? value : std::string());
    };
    int i = 0;
    for (const ExternalTool& t : tools) {
        if (++i > kMaxEntries)
            break;
        const std::string n = std::to_string(i);
        put("name" + n, t.name);
        put("cmds" + n, t.command);
        if (!t.parameters.empty())
            put("para" + n, t.parameters);
        if (!t.folder.empty())
            put("path" + n, t.folder);
        if (t.autoStart)
            put("sta" + n, "1");
        if (t.autoClose)
            put("cls" + n, "1");
        if (t.run)
            put("run" + n, "1");
    }
}

} // namespace tarnel
