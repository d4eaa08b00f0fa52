/*
 * Decides what opens at start from facts gathered elsewhere, and reads the addresses of the
 * internet shortcuts in the start-up folder in sorted order.
 */
#include "lists/StartupChoice.h"

#include "platform/HandOffMessage.h"

#include <algorithm>
#include <system_error>

namespace tarnel {

StartupOpen ChooseStartupOpen(const StartupFacts& facts) {
    // An address on the command line overrides every mode.
    if (facts.commandLineTarget)
        return StartupOpen::Nothing;
    switch (facts.mode) {
    case 1:
        return StartupOpen::HomePage;
    case 2:
        return facts.lastVisitEmpty ? StartupOpen::BlankPage : StartupOpen::AskLastVisit;
    case 3:
        return facts.lastVisitEmpty ? StartupOpen::BlankPage : StartupOpen::LastVisit;
    case 4:
        return facts.startFolderEmpty ? StartupOpen::BlankPage : StartupOpen::StartFolder;
    case 5:
        return facts.startGroupSet ? StartupOpen::StartGroup : StartupOpen::BlankPage;
    case 6:
        return StartupOpen::Nothing;
    // Mode 0 and any unknown number end here.
    default:
        return StartupOpen::BlankPage;
    }
}

std::vector<std::string> StartFolderPages(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A missing or non-directory folder gives an empty list; passing ec keeps the filesystem calls
    // from throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return {};
    // Iteration stops at the first error and keeps the files found until then.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && endsWithUrlExtension(it->path().filename().string()))
            files.push_back(it->path());
    // Directory order is unspecified; sorting full paths of one folder orders them by file name.
    std::sort(files.begin(), files.end());
    std::vector<std::string> urls;
    for (const auto& f : files)
        if (std::string url = readInternetShortcut(f.string()); !url.empty())
            urls.push_back(std::move(url));
    return urls;
}

} // namespace tarnel
