#pragma once

#include "frame/qt/Feature.h"
#include "input/DragActionTable.h"
#include "input/qt/DragCommands.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPointer>

class QDropEvent;
class QMimeData;
class QWidget;

namespace tarnel {

class CChildFrame;
class FrameServices;

// Drags inside pages: a link, a text or an image dragged with the left button and dropped in a page runs
// the action its kind and direction choose (or opens it, held long), through the drag commands. An
// application event filter sees the engine widget's press before the engine, and the drag's enter, move
// and drop: the engine still follows the drag, but the drop is the program's.
class DragFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit DragFeature(FrameServices& frame);
    ~DragFeature() override;

    void bindCommands(CommandDispatcher& commands) override;
    void addOptionsPages(OptionsDialog& dialog) override;

    DragCommands& commands() { return commands_; }
    // The script that reports the element under a point of the page (run in the program's own world).
    static std::string hitScript(double x, double y);

  signals:
    // A drop inside a page was decided (for those that watch the program work).
    void dropped(int kind, int outcome, int command);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pressed(CChildFrame* page, QWidget* surface, QPoint at);
    bool dragEvent(QWidget* surface, QDropEvent* event);
    void drop(QWidget* surface, QDropEvent* event);
    DragKind kindOf(const QMimeData* mime) const;
    DragSettings readSettings() const;

    FrameServices& frame_;
    DragCommands commands_;
    // The left button went down on a page and has not come up there: a drag of that page may follow.
    bool armed_ = false;
    Clock::time_point pressedAt_{};
    QPointer<CChildFrame> page_;
    QPointer<QWidget> surface_;
    QPoint start_;
    PageHit hit_;
    unsigned pressSerial_ = 0;
    bool forwarding_ = false;
};

} // namespace tarnel
