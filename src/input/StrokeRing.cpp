/*
 * Classifies pointer offsets into direction letters and keeps up to eight strokes in a nine-slot
 * ring. One slot always stays free, so head_ == tail_ can only mean empty.
 */
#include "input/StrokeRing.h"

#include <cstdlib>

namespace tarnel {

char StrokeRing::classify(int dx, int dy) {
    // Wide enough to hold the square of any two screen coordinates' difference.
    const long long ldx = dx;
    const long long ldy = dy;
    // The squared distance is checked against 64: (8,0) gives 64 and is ignored, while (9,0) gives
    // 81 and is 'R'. (6,6) gives 72 but is an exact diagonal, so it still returns 0.
    if (ldx * ldx + ldy * ldy <= 64)
        return 0;
    const long long ax = std::llabs(ldx);
    const long long ay = std::llabs(ldy);
    if (ax > ay)
        return dx > 0 ? 'R' : 'L';
    if (ay > ax)
        return dy > 0 ? 'D' : 'U';
    return 0;
}

bool StrokeRing::append(char letter) {
    // The last written slot is head_ - 1, wrapped: with head_ at 0 it is slot 8.
    if (!empty() && slots_[static_cast<size_t>((head_ + kSlots - 1) % kSlots)] == letter)
        return false;
    slots_[static_cast<size_t>(head_)] = letter;
    head_ = (head_ + 1) % kSlots;
    // A full ring drops its oldest stroke. After eight strokes head_ is 8 and tail_ is 0; the
    // ninth stroke writes slot 8, head_ wraps to 0 = tail_, and tail_ moves to 1, leaving eight
    // strokes.
    if (head_ == tail_)
        tail_ = (tail_ + 1) % kSlots;
    return true;
}

std::string StrokeRing::letters() const {
    std::string out;
    for (int i = tail_; i != head_; i = (i + 1) % kSlots)
        out += slots_[static_cast<size_t>(i)];
    return out;
}

std::string StrokeRing::drain() {
    std::string out = letters();
    clear();
    return out;
}

} // namespace tarnel
