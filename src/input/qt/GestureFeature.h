#pragma once

#include "frame/qt/Feature.h"
#include "input/GestureTable.h"
#include "input/GestureTracker.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMouseEvent;
class QWidget;

namespace tarnel {

class CChildFrame;
class FrameServices;
class GestureTrail;

// The mouse over pages: right-button gestures and drag scrolling, the wheel with the right button held,
// the rocker clicks and the configurable button commands, the two modes' commands and the options page
// of gestures and button actions. An application event filter sees the engine widget's mouse events
// before the engine does.
class GestureFeature : public QObject, public Feature, private GestureActions {
    Q_OBJECT
  public:
    explicit GestureFeature(FrameServices& frame);
    ~GestureFeature() override;

    void bindCommands(CommandDispatcher& commands) override;
    void addOptionsPages(OptionsDialog& dialog) override;
    void lateInit() override;

    const GestureTable& table() const { return table_; }
    // Keeps the table and writes it to "MouseGesture"; false when the file could not be written.
    bool storeTable(GestureTable table);
    // The letters of a gesture as shown: the language's arrows while a language file is active.
    static std::array<std::string, 4> directionTexts();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool runCommand(int id) override;
    void scrollPageBy(int dx, int dy) override;
    void strokesChanged(const std::string& letters, int command) override;

    MouseSettings readSettings() const;
    bool mouseEvent(QWidget* widget, CChildFrame* page, QEvent* event);
    void replayRightClick(QWidget* widget, const QMouseEvent& release);
    bool openLinkUnderPointer(int mode);
    void toggleMode(bool drag);

    FrameServices& frame_;
    GestureTable table_;
    GestureTracker tracker_{*this, table_};
    // The page the right button went down on, and its trail.
    QPointer<CChildFrame> page_;
    QPointer<GestureTrail> trail_;
    bool replaying_ = false;
};

} // namespace tarnel
