#include "tools/DownloadHandOff.h"

#include "base/Ascii.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"
#include "tools/ToolLaunch.h"

namespace tarnel {

namespace {
constexpr std::string_view kSection = "DownManager";
}

// index counts from 1. Zero, a negative value or one past the list gives an empty command.
std::string DownManagerConfig::command() const {
    if (index <= 0 || index > static_cast<int>(commands.size()))
        return {};
    return commands[static_cast<std::size_t>(index - 1)];
}

DownManagerConfig DownloadHandOff::read(const IniDocument& ini) {
    DownManagerConfig c;
    c.index = ProfileFile::parseInt(ini.value(kSection, "ManagerIndex").value_or(""), 0);
    // Names are read from N1 upward and stop at the first missing or empty one, so later managers
    // after a gap are never read. A missing S key gives an empty command.
    for (int i = 1;; ++i) {
        const auto name = ini.value(kSection, "N" + std::to_string(i));
        if (!name || name->empty())
            break;
        c.names.push_back(*name);
        c.commands.push_back(ini.value(kSection, "S" + std::to_string(i)).value_or(""));
    }
    // The default ".ZIP;.RAR;.EXE" stays when the key is absent.
    if (const auto types = ini.value(kSection, "MonitorFileType"))
        c.monitorTypes = *types;
    // A choice with nothing to run is no choice.
    if (c.command().empty())
        c.index = 0;
    return c;
}

bool DownloadHandOff::IsMonitoredDownload(std::string_view address, std::string_view types, bool ctrlHeld) {
    if (ctrlHeld)
        return false;
    // The last '.' anywhere in the address is used. So "a.zip?x" gives ".ZIP?X", which does not
    // match.
    const std::size_t dot = address.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    // Only the extension is upper-cased. types is searched as given, so its entries must be in
    // upper case to match.
    const std::string extension = ascii::upper(address.substr(dot));
    for (std::size_t at = types.find(extension); at != std::string_view::npos;
         at = types.find(extension, at + 1)) {
        const std::size_t after = at + extension.size();
        // The character after the match must be a blank, ';' or the end. So ".ZIP" does not match
        // inside ".ZIPX".
        if (after == types.size() || types[after] == ' ' || types[after] == ';')
            return true;
    }
    return false;
}

std::vector<std::string> DownloadHandOff::commandFor(std::string_view commandLine, std::string_view address,
                                                     std::string_view saveFolder) {
    // Splits the manager's command line into words, then places the save folder and the address
    // into every word after the first. The first word, the program, is put back untouched.
    std::vector<std::string> words = ToolLaunchPlan::splitArguments(commandLine);
    if (words.empty())
        return {};
    // The program itself is never taken from the address.
    std::vector<std::string> arguments(words.begin() + 1, words.end());
    arguments = ToolLaunchPlan::substitute(std::move(arguments), "%SAVE%", saveFolder);
    arguments = ToolLaunchPlan::substitute(std::move(arguments), "%URL%", address);
    arguments.insert(arguments.begin(), words.front());
    return arguments;
}

} // namespace tarnel
