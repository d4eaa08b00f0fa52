/*
 * Maps command ids to handlers and state callbacks; dispatch and state check exact bindings before
 * range bindings.
 */
#include "frame/CommandDispatcher.h"

namespace tarnel {

void CommandDispatcher::bind(int id, Handler handler, StateFn state) {
    // Binding an id again replaces both its handler and its state.
    entries_[id] = Entry{std::move(handler), std::move(state)};
}

void CommandDispatcher::bindRange(int first, int last, std::function<void(int)> handler) {
    ranges_.push_back(Range{first, last, std::move(handler)});
}

const CommandDispatcher::Range* CommandDispatcher::findRange(int id) const {
    // Ranges are searched in the order they were bound, so when ranges overlap the earliest one
    // covering the id wins.
    for (const auto& r : ranges_)
        if (id >= r.first && id <= r.last)
            return &r;
    return nullptr;
}

bool CommandDispatcher::dispatch(int id) const {
    // An exact entry with an empty handler falls through to the ranges, although isBound still
    // reports that id as bound.
    if (auto it = entries_.find(id); it != entries_.end() && it->second.handler) {
        it->second.handler();
        return true;
    }
    if (const Range* r = findRange(id)) {
        r->handler(id);
        return true;
    }
    return false;
}

bool CommandDispatcher::isBound(int id) const {
    return entries_.count(id) || findRange(id);
}

CommandState CommandDispatcher::state(int id) const {
    if (auto it = entries_.find(id); it != entries_.end()) {
        if (it->second.state)
            return it->second.state();
        return CommandState{true, false};
    }
    return CommandState{findRange(id) != nullptr, false};
}

} // namespace tarnel
