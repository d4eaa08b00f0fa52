/*
 * Connects the frame's engine profile to one DownloadWindow under the main window, asking the
 * frame for its first save folder anew on each download; exit waits on running downloads and
 * cancels them at the final-settings step.
 */
#include "tools/qt/DownloadFeature.h"

#include "frame/qt/FrameServices.h"
#include "tools/qt/DownloadWindow.h"

#include <QMainWindow>

namespace tarnel {

DownloadFeature::DownloadFeature(FrameServices& frame)
    : window_(new DownloadWindow(
          frame.webProfile(), [&frame] { return QString::fromStdString(frame.saveFolders()[0]); },
          &frame.window())) {}

bool DownloadFeature::busyAtExit() const {
    return window_->runningCount() > 0;
}

void DownloadFeature::exitStep(ExitStep step) {
    if (step == ExitStep::FinalSettings)
        window_->cancelRunning();
}

} // namespace tarnel
