#pragma once
#include <string>

namespace tarnel {

// One member of a group file.
struct GroupEntry {
    std::string name;
    std::string url;
    bool openWithGroup = true; // stored as "state" + n = 0 when false
    int downloadFlags = -1;    // download-control flags; -1 for the program's defaults

    bool operator==(const GroupEntry&) const = default;
};

} // namespace tarnel
