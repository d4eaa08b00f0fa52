#pragma once
#include "frame/qt/Feature.h"

namespace tarnel {

class FrameServices;

// The commands that act on the active page (or on every page): navigation helpers, text size, encoding,
// images and scripts, automatic scrolling and refresh, printing, source and properties. Ids another feature
// or the frame already binds are left alone.
class PageCommandBinder : public Feature {
  public:
    explicit PageCommandBinder(FrameServices& frame) : frame_(frame) {}
    void bindCommands(CommandDispatcher& commands) override;

  private:
    FrameServices& frame_;
};

// Automatic scrolling of the active page or of all pages: switches, portion and speed.
void bindAutoScrollCommands(FrameServices& frame, CommandDispatcher& commands);

} // namespace tarnel
