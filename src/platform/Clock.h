#pragma once
#include <chrono>

namespace tarnel {

// Monotonic time, injectable so timing rules are tested with a hand-moved clock.
class Clock {
  public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual time_point now() const = 0;
};

class SteadyClock : public Clock {
  public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

// For tests: time moves only when told to.
class ManualClock : public Clock {
  public:
    time_point now() const override { return now_; }
    void advance(std::chrono::milliseconds d) { now_ += d; }

  private:
    time_point now_{std::chrono::hours(1)};
};

} // namespace tarnel
