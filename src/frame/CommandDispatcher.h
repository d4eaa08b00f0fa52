#pragma once
#include <functional>
#include <unordered_map>

namespace tarnel {

struct CommandState {
    bool enabled = false;
    bool checked = false;
    // A string id saying why a disabled command cannot run here (shown as the item's status tip), or 0.
    int whyDisabled = 0;
};

// The one route of every command id (menus, tool bar, accelerators, gestures, script requests) to the code
// that owns it. Features bind their ids at start; an id nobody has bound shows disabled and does nothing.
class CommandDispatcher {
  public:
    using Handler = std::function<void()>;
    using StateFn = std::function<CommandState()>;

    void bind(int id, Handler handler, StateFn state = {});
    // Same handler for a range of ids (dynamic menus); it receives the id.
    void bindRange(int first, int last, std::function<void(int)> handler);
    bool dispatch(int id) const;
    bool isBound(int id) const;
    CommandState state(int id) const;

  private:
    struct Entry {
        Handler handler;
        StateFn state;
    };
    struct Range {
        int first;
        int last;
        std::function<void(int)> handler;
    };
    const Range* findRange(int id) const;

    std::unordered_map<int, Entry> entries_;
    std::vector<Range> ranges_;
};

} // namespace tarnel
