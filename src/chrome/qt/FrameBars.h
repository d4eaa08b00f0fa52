#pragma once
#include "chrome/BarMode.h"
#include "frame/qt/Feature.h"

#include <QObject>
#include <QRect>
#include <vector>

class QMainWindow;
class QWidget;

namespace tarnel {

class FrameServices;
class CommandDispatcher;

// The frame's bars as one set: the view menu's switches, full screen and the automatic hiding of the tool
// bars, both of which hide the bars they do not keep and bring them back when the pointer reaches the top.
class FrameBars : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit FrameBars(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands) override;
    // Full screen or hidden bars as the last run left them.
    void frameShown() override;
    // Which bars were shown is kept in "Bands" for the next start.
    void exitStep(ExitStep step) override;
    // The bars kept as "bandb" + i, i being the place in this list.
    static const std::vector<int>& bandBits();
    // The bar of one bit; nullptr for bars this frame does not have.
    QWidget* barOf(int bit) const;
    int visibleBits() const;
    void setFullScreen(bool on);
    void setAutoHide(bool on);
    bool fullScreen() const { return fullScreen_.on(); }
    bool autoHide() const { return autoHide_.on(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setBits(int bits, bool visible);
    void toggleBar(int bit);
    void restoreFrame();
    void restoreBands();

    FrameServices& frame_;
    QMainWindow& window_;
    BarMode fullScreen_;
    BarMode autoHide_;
    QRect normalGeometry_;
    bool wasMaximized_ = false;
};

} // namespace tarnel
