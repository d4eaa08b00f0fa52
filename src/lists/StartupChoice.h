#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tarnel {

// What the program opens when it starts without an address on its command line.
enum class StartupOpen {
    Nothing,      // "StartupMode" 6
    BlankPage,    // 0, and every mode whose pages are not there (an empty list, no group, no folder)
    HomePage,     // 1
    AskLastVisit, // 2: the page manager on the pages of the last visit
    LastVisit,    // 3: the same pages without asking
    StartFolder,  // 4: the pages of the start-up favorites folder
    StartGroup,   // 5
};

struct StartupFacts {
    int mode = 2;                   // "StartupMode"
    bool commandLineTarget = false; // the command line named a page: that page is the start
    bool lastVisitEmpty = true;
    bool startFolderEmpty = true;
    bool startGroupSet = false;
};

// Every mode opens what it names; a mode with nothing to open gives one blank page, so a start (a first
// one above all) never leaves an empty page area. Only "none" opens nothing.
StartupOpen ChooseStartupOpen(const StartupFacts& facts);

// The addresses of the internet shortcuts (".url" files) in the start-up favorites folder, by file name.
std::vector<std::string> StartFolderPages(const std::filesystem::path& folder);

} // namespace tarnel
