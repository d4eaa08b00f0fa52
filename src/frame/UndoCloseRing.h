#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

struct ClosedPage {
    std::string url;
    std::string title;
};

// The recently closed pages: a ring of 24 slots, newest at head - 1, head == tail meaning empty, so it holds
// at most 23 entries. Slot numbers are visible: menu item ids are kFirstMenuId + slot.
class UndoCloseRing {
  public:
    static constexpr int kSlots = 24;
    static constexpr int kFirstMenuId = 25088;
    static constexpr int kLastMenuId = kFirstMenuId + kSlots - 1;

    struct MenuEntry {
        int slot = 0;
        int commandId = 0;
        std::string url;
        std::string title;
    };

    // Adds the newest entry; a full ring drops its oldest.
    void push(std::string url, std::string title);
    bool empty() const { return head_ == tail_; }
    int size() const;
    bool holdsSlot(int slot) const;

    // Takes the newest entry out. Nothing (and the ring unchanged) when empty or when that entry has no URL.
    std::optional<ClosedPage> takeNewest();
    // Takes the entry of a slot out, moving every newer entry one slot back. Nothing for a slot not in use.
    std::optional<ClosedPage> takeSlot(int slot);
    void clear();

    // Newest first, as the menu lists them.
    std::vector<MenuEntry> entries() const;

  private:
    static int next(int slot) { return (slot + 1) % kSlots; }
    static int prev(int slot) { return (slot + kSlots - 1) % kSlots; }

    std::array<ClosedPage, kSlots> slots_{};
    int head_ = 0;
    int tail_ = 0;
};

} // namespace tarnel
