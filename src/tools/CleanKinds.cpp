/*
 * Holds the fixed table of erasable trace kinds and turns a bit mask into the commands to run. The
 * order of the table, not the order of the bits, decides the order of the commands.
 */
#include "tools/CleanKinds.h"

#include "base/CommandIds.h"

namespace tarnel {

const std::array<CleanKind, 7>& cleanKinds() {
    static const std::array<CleanKind, 7> kinds = {{
        {4, cmd::CleanCache, SettingKey::CloseCleanCache},
        {1, cmd::CleanCookies, SettingKey::CloseCleanCookies},
        {8, cmd::CleanFormData, SettingKey::CloseCleanFormData},
        {2, cmd::CleanHistory, SettingKey::CloseCleanHistory},
        {16, cmd::CleanTypedAddresses, SettingKey::CloseCleanTypedAddress},
        {32, cmd::ClearKeywords, SettingKey::CloseCleanTypedSearch},
        {64, cmd::CleanClosedPages, SettingKey::CloseCleanUndoClose},
    }};
    return kinds;
}

// For example, mask 6 (bits 2 and 4) gives CleanCache and then CleanHistory, because the cache row
// comes first in the table. A mask of 0 gives an empty list.
std::vector<int> cleanCommands(int mask) {
    std::vector<int> out;
    for (const CleanKind& k : cleanKinds())
        if (mask & k.bit)
            out.push_back(k.command);
    return out;
}

} // namespace tarnel
