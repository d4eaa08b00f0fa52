#pragma once
#include "frame/CollectorSink.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace tarnel {

// The collector's output log in memory: the newest lines, oldest dropped first, each with its line type.
class CollectorOutput : public CollectorSink {
  public:
    static constexpr std::size_t kMaxLines = 1000;
    using Line = std::pair<int, std::string>; // line type, text

    void AddToCollector(const std::string& text, int lineType) override;
    const std::deque<Line>& lines() const { return lines_; }

  private:
    std::deque<Line> lines_;
};

} // namespace tarnel
