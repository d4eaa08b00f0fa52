/*
 * Turns a finished in-page drag into a DropPlan. plan looks up the stored action number for the
 * drag's kind and direction, maps the low numbers to fixed outcomes, and sends the rest through
 * command into a drag command. Images reserve the numbers 0 to 3 before their command list begins,
 * and links and texts reserve 0 to 2. A drop held past kSlowDropSeconds skips the direction
 * lookup.
 */
#include "input/DragActionTable.h"

#include "base/CommandIds.h"

#include <cstdlib>

namespace tarnel {

namespace {

// Action numbers from 3 (images) or 3 (links, texts) on, in list order.
constexpr int kImageCommands[] = {cmd::DragShowAddress, cmd::DragAddToFilter, cmd::DragEditAddress,
                                  cmd::DragCopyAddress, cmd::DragShowImage,   cmd::DragOpen};
constexpr int kLinkCommands[] = {
    cmd::DragOpen,        cmd::DragOpenForeground,  cmd::DragOpenInIe,       cmd::DragOpenJumpAddress,
    cmd::DragEditText,    cmd::DragCopyText,        cmd::DragEditAddress,    cmd::DragCopyAddress,
    cmd::DragAddToFilter, cmd::DragAddToFavorites,  cmd::DragOpenBackground, cmd::DragOpenOtherSide,
    cmd::DragShowImage,   cmd::DragEditImageAddress};
constexpr int kTextCommands[] = {cmd::DragOpen,           cmd::DragOpenForeground,    cmd::DragOpenInIe,
                                 cmd::DragSearch,         cmd::DragHighlight,         cmd::DragFindInPage,
                                 cmd::DragSaveText,       cmd::DragAutoSaveText,      cmd::DragEditText,
                                 cmd::DragCopyText,       cmd::DragOpenSelectedLinks, cmd::DragAddToFilter,
                                 cmd::DragOpenBackground, cmd::DragOpenOtherSide};

// Bounds-checked lookup: a negative or too-large index gives 0, which plan turns into Nothing.
template <std::size_t N> int pick(const int (&list)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? list[index] : 0;
}

} // namespace

// One axis must strictly exceed the other, and ties, including no move at all, fall through to
// Right. With dx > 0, dx equals ax, so the first test reads like the others. Example: (-5, 2) has
// ax 5 > ay 2 and dx < 0, so the result is Left.
DragDirection DragActionTable::direction(int dx, int dy) {
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if (dx > ay && dx > 0)
        return DragDirection::Right;
    if (ax > ay && dx < 0)
        return DragDirection::Left;
    if (dy > ax && dy > 0)
        return DragDirection::Down;
    if (ay > ax && dy < 0)
        return DragDirection::Up;
    return DragDirection::Right;
}

int DragActionTable::command(DragKind kind, int action) {
    switch (kind) {
    case DragKind::Image:
        // Image action 3 is the menu and 4 is the first list entry: the default image-up value 6
        // gives index 2, DragEditAddress.
        return action == 3 ? 0 : pick(kImageCommands, action - 4);
    case DragKind::Link:
        return pick(kLinkCommands, action - 3);
    case DragKind::Text:
        return pick(kTextCommands, action - 3);
    }
    return 0;
}

int DragActionTable::actionCount(DragKind kind) {
    // Each count is the reserved numbers plus the list length: 4 + 6 = 10 for images, 3 + 14 = 17
    // for links and texts.
    return kind == DragKind::Image ? kImageActions : kind == DragKind::Link ? kLinkActions : kTextActions;
}

DropPlan DragActionTable::plan(DragKind kind, int dx, int dy, double heldSeconds) const {
    // A slow drop ignores both the direction and the settings: images go to the collector, and
    // links and texts open.
    if (heldSeconds > kSlowDropSeconds) {
        if (kind == DragKind::Image)
            return {DropOutcome::Collector, 0};
        return {DropOutcome::Command, cmd::DragOpen};
    }
    // DragDirection's values 0 to 3 index the settings arrays directly.
    const auto dir = static_cast<std::size_t>(direction(dx, dy));
    const int action = kind == DragKind::Image  ? settings_.image[dir]
                       : kind == DragKind::Link ? settings_.link[dir]
                                                : settings_.text[dir];
    if (action == 0)
        return {DropOutcome::Nothing, 0};
    if (action == 1)
        return {DropOutcome::Collector, 0};
    // Order matters: for images 2 means refuse, while for links and texts 2 is the menu, which the
    // next test catches.
    if (kind == DragKind::Image && action == 2)
        return {DropOutcome::Refuse, 0};
    if (action == (kind == DragKind::Image ? 3 : 2))
        return {DropOutcome::Menu, 0};
    const int id = command(kind, action);
    // A stored number past the end of the list does nothing.
    return id ? DropPlan{DropOutcome::Command, id} : DropPlan{DropOutcome::Nothing, 0};
}

} // namespace tarnel
