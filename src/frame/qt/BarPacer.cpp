#include "frame/qt/BarPacer.h"

namespace tarnel {

BarPacer::BarPacer(QObject* parent, int roundMs) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(roundMs);
    connect(&timer_, &QTimer::timeout, this, &BarPacer::round);
}

void BarPacer::post(Key key, std::function<void()> apply, Mode mode) {
    const bool wait = paced_ || (mode == Mode::Throttled && timer_.isActive());
    if (!wait) {
        // Applied now; what follows within the round waits for its end.
        pending_.erase(key);
        apply();
        if (mode == Mode::Throttled)
            timer_.start();
        return;
    }
    pending_[key] = std::move(apply);
    if (!timer_.isActive())
        timer_.start();
}

void BarPacer::setPaced(bool on) {
    if (paced_ == on)
        return;
    paced_ = on;
    if (!on)
        flush();
}

void BarPacer::flush() {
    // A change applied may post another: it waits for the next round.
    auto due = std::exchange(pending_, {});
    for (auto& [key, apply] : due)
        apply();
}

void BarPacer::round() {
    const bool any = !pending_.empty();
    flush();
    // Changes came during this round: the next one waits a round as well.
    if (any || (paced_ && !pending_.empty()))
        timer_.start();
}

} // namespace tarnel
