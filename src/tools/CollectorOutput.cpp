/*
 * Appends each line at the back and drops from the front once more than kMaxLines lines are held.
 */
#include "tools/CollectorOutput.h"

namespace tarnel {

void CollectorOutput::AddToCollector(const std::string& text, int lineType) {
    lines_.emplace_back(lineType, text);
    while (lines_.size() > kMaxLines)
        lines_.pop_front();
}

} // namespace tarnel
