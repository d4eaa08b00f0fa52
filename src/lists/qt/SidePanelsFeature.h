#pragma once
#include "frame/PageObserver.h"
#include "frame/qt/Feature.h"

#include <QObject>

class QDockWidget;

namespace tarnel {

class FoldersPanel;
class FrameServices;
class ResourcesPanel;

// The folders and resources panels of the side bar (32964, 32969). The resources panel follows the active
// page while it shows.
class SidePanelsFeature : public QObject, public Feature, public PageObserver {
    Q_OBJECT
  public:
    explicit SidePanelsFeature(FrameServices& frame);
    ~SidePanelsFeature() override;

    void bindCommands(CommandDispatcher& commands) override;
    void lateInit() override;
    void exitStep(ExitStep step) override;

    void pageActivated(PageId page) override;
    void documentComplete(PageId page) override;

    enum class Panel { Folders, Resources };
    // Null until the panel is first shown.
    FoldersPanel* folders() const { return folders_; }
    ResourcesPanel* resources() const { return resources_; }
    void toggle(Panel which);

  private:
    // The panel, made now if it is not yet (null before the second start-up phase).
    QDockWidget* made(Panel which);

    FrameServices& frame_;
    bool ready_ = false;
    FoldersPanel* folders_ = nullptr;
    ResourcesPanel* resources_ = nullptr;
};

} // namespace tarnel
