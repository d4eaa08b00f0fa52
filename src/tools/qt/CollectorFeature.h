#pragma once
#include "frame/qt/Feature.h"
#include "tools/CollectorOutput.h"

namespace tarnel {

class FrameServices;

// The collector's home in the frame: the output log every feature writes to through FrameServices.
// (The collector window itself comes later and shows this log.)
class CollectorFeature : public Feature {
  public:
    explicit CollectorFeature(FrameServices& frame);
    ~CollectorFeature() override;

    CollectorOutput& output() { return output_; }

  private:
    FrameServices& frame_;
    CollectorOutput output_;
};

} // namespace tarnel
