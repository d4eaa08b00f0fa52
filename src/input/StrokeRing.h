#pragma once

#include <array>
#include <string>

namespace tarnel {

// The strokes of the gesture being drawn, oldest first: at most eight, a stroke equal to the one before
// is not recorded again (a long move in one direction is one stroke). One ring serves every page, since
// only one page can hold the right button at a time.
class StrokeRing {
  public:
    static constexpr int kMaxStrokes = 8;

    // The letter ('U', 'D', 'L', 'R') that a move of (dx, dy) from the reference point makes, with y
    // growing downwards; 0 for a move of 8 pixels or less or an exact diagonal.
    static char classify(int dx, int dy);

    // Records the letter; false when it repeats the last stroke and was dropped. The ninth stroke drops
    // the oldest.
    bool append(char letter);
    std::string letters() const;
    // The letters, oldest first, and the ring emptied.
    std::string drain();
    void clear() { head_ = tail_ = 0; }
    bool empty() const { return head_ == tail_; }

  private:
    static constexpr int kSlots = kMaxStrokes + 1;
    std::array<char, kSlots> slots_{};
    int head_ = 0; // next write
    int tail_ = 0; // oldest stroke
};

} // namespace tarnel
