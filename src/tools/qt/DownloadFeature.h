#pragma once
#include "frame/qt/Feature.h"

namespace tarnel {

class DownloadWindow;
class FrameServices;

// Downloads of the frame's engine profile go to the download window, saved in the first save folder.
class DownloadFeature : public Feature {
  public:
    explicit DownloadFeature(FrameServices& frame);
    DownloadWindow* window() const { return window_; }
    bool busyAtExit() const override;
    // Exiting ends the running downloads: their partial files go with them.
    void exitStep(ExitStep step) override;

  private:
    DownloadWindow* window_; // a child of the main window
};

} // namespace tarnel
