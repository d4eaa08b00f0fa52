/*
 * Builds the command table from CommandList.inc, the same list that defines the ids in
 * CommandIds.h, and answers lookups on it. Lookup by id goes through a sorted index that is built
 * on first use. Lookup by name or by id also runs over the fixed id blocks that features hand out
 * at run time. Label, accelerator and display name are all cut from one item text at its first
 * tab.
 */
#include "base/CommandTable.h"

#include <algorithm>
#include <vector>

namespace tarnel {

namespace {

// Each TARNEL_COMMAND line becomes {id, text, symbol name}, kept in the list's order.
constexpr CommandInfo kCommands[] = {
#define TARNEL_COMMAND(symbol, id, text) {id, text, #symbol},
#include "base/CommandList.inc"
#undef TARNEL_COMMAND
};

// The upper ends of the proxy blocks are not fixed by their owners; they run up to the next
// block so that no two blocks overlap.
constexpr CommandRange kRanges[] = {
    {range::WindowList, 3072, 3583},
    {range::Tools, 3584, 3839},
    {range::FavoriteOpenAll, 4096, 4351},
    {range::TranslationProxies, 4352, 4607},
    {range::WebProxies, 4608, 5119},
    {range::Favorites, 5120, 24575},
    {range::Groups, 24576, 24831},
    {range::GroupAdd, 24832, 25087},
    {range::UndoClose, 25088, 25111},
    {range::Skins, 25120, 25183},
    {range::FavoriteAddHere, 25344, 25599},
    {range::Proxies, 25600, 26111},
    {range::GroupMembers, 26112, 30207},
    {range::SearchEngines, 30208, 30719},
    {range::DragSearchEngines, 30720, 31231},
};

// Ids sorted for lookup; the table itself stays in menu order.
const std::vector<const CommandInfo*>& sortedCommands() {
    // Built once, on the first lookup; the pointers stay valid because kCommands is static and
    // never changes.
    static const std::vector<const CommandInfo*> sorted = [] {
        std::vector<const CommandInfo*> v;
        v.reserve(std::size(kCommands));
        for (const CommandInfo& c : kCommands)
            v.push_back(&c);
        std::sort(v.begin(), v.end(),
                  [](const CommandInfo* a, const CommandInfo* b) { return a->id < b->id; });
        return v;
    }();
    return sorted;
}

} // namespace

std::span<const CommandInfo> allCommands() {
    return kCommands;
}

const CommandInfo* findCommand(int id) {
    const auto& sorted = sortedCommands();
    auto it = std::lower_bound(sorted.begin(), sorted.end(), id,
                               [](const CommandInfo* c, int value) { return c->id < value; });
    // lower_bound gives the first id not below the one sought; any other id there means the sought
    // id is absent.
    if (it == sorted.end() || (*it)->id != id)
        return nullptr;
    return *it;
}

std::string_view commandLabel(int id) {
    const CommandInfo* c = findCommand(id);
    if (!c)
        return {};
    // Without a tab, find returns npos and substr keeps the whole text.
    return c->text.substr(0, c->text.find('\t'));
}

std::string_view commandAccelerator(int id) {
    const CommandInfo* c = findCommand(id);
    if (!c)
        return {};
    const auto tab = c->text.find('\t');
    return tab == std::string_view::npos ? std::string_view{} : c->text.substr(tab + 1);
}

std::string commandName(int id) {
    if (id == 0)
        return "无";
    std::string name;
    for (char ch : commandLabel(id)) {
        if (ch != '&')
            name += ch;
    }
    return name;
}

std::span<const CommandRange> commandRanges() {
    return kRanges;
}

const CommandRange* findCommandRange(std::string_view name) {
    for (const CommandRange& r : kRanges) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

const CommandRange* rangeOfCommand(int id) {
    // Bounds are inclusive and the blocks leave gaps. 4400 falls in TranslationProxies, while
    // 3900, between Tools and FavoriteOpenAll, gives nullptr.
    for (const CommandRange& r : kRanges) {
        if (id >= r.first && id <= r.last)
            return &r;
    }
    return nullptr;
}

} // namespace tarnel
