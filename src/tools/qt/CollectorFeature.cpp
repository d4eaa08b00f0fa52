#include "tools/qt/CollectorFeature.h"

#include "frame/qt/FrameServices.h"

namespace tarnel {

CollectorFeature::CollectorFeature(FrameServices& frame) : frame_(frame) {
    frame_.setCollector(&output_);
}

CollectorFeature::~CollectorFeature() {
    frame_.setCollector(nullptr);
}

} // namespace tarnel
