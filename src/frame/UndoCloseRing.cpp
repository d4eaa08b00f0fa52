#include "frame/UndoCloseRing.h"

namespace tarnel {

void UndoCloseRing::push(std::string url, std::string title) {
    slots_[head_] = ClosedPage{std::move(url), std::move(title)};
    head_ = next(head_);
    if (head_ == tail_) {
        slots_[tail_] = {};
        tail_ = next(tail_);
    }
}

int UndoCloseRing::size() const {
    return (head_ - tail_ + kSlots) % kSlots;
}

bool UndoCloseRing::holdsSlot(int slot) const {
    if (slot < 0 || slot >= kSlots)
        return false;
    return (slot - tail_ + kSlots) % kSlots < size();
}

std::optional<ClosedPage> UndoCloseRing::takeNewest() {
    if (empty())
        return std::nullopt;
    const int newest = prev(head_);
    // An entry without an address cannot be reopened; it stays so the user still sees it in the menu.
    if (slots_[newest].url.empty())
        return std::nullopt;
    ClosedPage taken = std::move(slots_[newest]);
    slots_[newest] = {};
    head_ = newest;
    return taken;
}

std::optional<ClosedPage> UndoCloseRing::takeSlot(int slot) {
    if (!holdsSlot(slot))
        return std::nullopt;
    ClosedPage taken = std::move(slots_[slot]);
    // Close the gap by walking towards head with wrap-around, so a slot near 0 with newer entries past the
    // end of the array moves them correctly.
    int i = slot;
    while (next(i) != head_) {
        slots_[i] = std::move(slots_[next(i)]);
        i = next(i);
    }
    head_ = prev(head_);
    slots_[head_] = {};
    return taken;
}

void UndoCloseRing::clear() {
    slots_.fill({});
    head_ = tail_ = 0;
}

std::vector<UndoCloseRing::MenuEntry> UndoCloseRing::entries() const {
    std::vector<MenuEntry> out;
    for (int i = prev(head_), n = size(); n > 0; i = prev(i), --n)
        out.push_back({i, kFirstMenuId + i, slots_[i].url, slots_[i].title});
    return out;
}

} // namespace tarnel
