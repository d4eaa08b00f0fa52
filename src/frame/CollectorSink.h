#pragma once
#include <string>

namespace tarnel {

// Where log lines for the collector go (line types 11 filter events, 12 saved pages, 13 saved images,
// 14 saved texts, 15 URL-filter events; 0 the text page). The collector feature provides it; without one
// the lines are dropped.
class CollectorSink {
  public:
    virtual ~CollectorSink() = default;
    virtual void AddToCollector(const std::string& text, int lineType) = 0;
};

} // namespace tarnel
