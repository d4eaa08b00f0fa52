#pragma once
#include "chrome/PaneText.h"
#include "chrome/StatusInfo.h"
#include "frame/qt/Feature.h"

#include <QObject>
#include <memory>

class QLabel;

namespace tarnel {

class FrameServices;

// The information pane at the right of the status bar: the text of "StatusDispFormat", made again on
// every tick of the frame's timer.
class StatusPane : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit StatusPane(FrameServices& frame);

    void addOptionsPages(OptionsDialog& dialog) override;
    void frameShown() override { refresh(); }
    void lateInit() override { refresh(); }
    void optionsApplied() override { refresh(); }
    void frameTick() override { refresh(); }

    void refresh();
    QLabel* label() const { return label_; }

  private:
    FrameServices& frame_;
    std::unique_ptr<StatusInfo> info_;
    PaneText shown_;
    QLabel* label_ = nullptr;
};

} // namespace tarnel
