#pragma once
#include "frame/qt/Feature.h"

#include <QObject>
#include <vector>

class QAction;
class QToolBar;

namespace tarnel {

class FrameServices;

// The main tool bar's buttons as the user arranged them ("Toolbar" "Buttons"), their text labels and the
// lock of every bar.
class ToolBarFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit ToolBarFeature(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands) override;
    void loadSettings() override;
    void frameShown() override;

    // Makes the bar's buttons again from the settings.
    void rebuild();

  signals:
    // The buttons were made again and carry their fallback images: the skin puts its own on them.
    void buttonsRebuilt();

  private:
    QToolBar* bar() const;
    void addArrow(QToolBar* tools, QAction* button, MenuKind kind);
    void applyLabels();
    void applyLock();
    void customize();

    FrameServices& frame_;
};

} // namespace tarnel
