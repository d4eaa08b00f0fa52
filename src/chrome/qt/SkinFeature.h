#pragma once
#include "frame/qt/Feature.h"

#include <QObject>
#include <string>

namespace tarnel {

class FrameServices;
class SkinFiles;
} // namespace tarnel
class QAction;
class QMenu;
namespace tarnel {

// The bars' images from the chosen skin ("SkinName" below the skin folder, the "default" skin for what it
// lacks): the main tool bar, the go button, the tab state icons and the bands' background.
class SkinFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit SkinFeature(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands) override;
    void frameShown() override;
    void optionsApplied() override { ReloadSkin(); }

    // Takes every bar's images again from the skin as the settings now name it.
    void ReloadSkin();

  private:
    // The skin menu lists every skin there is, the chosen one ticked; picking one switches to it.
    void fillSkinList(QMenu* menu, QAction* marker);
    void chooseSkin(const std::string& name);
    void loadToolBar(const SkinFiles& skin);
    void loadGoButton(const SkinFiles& skin);
    void loadTabIcons(const SkinFiles& skin);
    void loadBackground(const SkinFiles& skin);

    FrameServices& frame_;
    bool skinMenuHooked_ = false;
};

} // namespace tarnel
