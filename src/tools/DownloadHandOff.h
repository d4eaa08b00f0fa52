#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class IniDocument;

// The download manager of "DownManager.ini" (section "DownManager"): the chosen manager, the names and
// command lines of all of them, and the file types handed to it.
struct DownManagerConfig {
    int index = 0;                     // "ManagerIndex": 0 none
    std::vector<std::string> names;    // N1, N2, ... until the first missing one
    std::vector<std::string> commands; // S1, S2, ... beside them
    std::string monitorTypes = ".ZIP;.RAR;.EXE";

    // The chosen manager's command line, empty when none is chosen or its line is empty.
    std::string command() const;
};

class DownloadHandOff {
  public:
    static DownManagerConfig read(const IniDocument& ini);
    // False while Ctrl is held and for an address without '.'; else the address's extension (from its last
    // '.', in upper case) must appear in types followed by a blank, ';' or the end.
    static bool IsMonitoredDownload(std::string_view address, std::string_view types, bool ctrlHeld);
    // The manager's command line as a program and its arguments: the words split without a shell, then
    // "%URL%" replaced by the address and "%SAVE%" by the folder inside the words they stand in. Empty
    // when the line holds no program.
    static std::vector<std::string> commandFor(std::string_view commandLine, std::string_view address,
                                               std::string_view saveFolder);
};

} // namespace tarnel
