#include "lists/qt/SidePanelsFeature.h"
#include "lists/qt/SidePanelDock.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/FrameServices.h"
#include "lists/qt/FoldersPanel.h"
#include "lists/qt/ResourcesPanel.h"

#include <QMainWindow>

namespace tarnel {

SidePanelsFeature::SidePanelsFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    frame_.manager().AddObserver(*this);
}

SidePanelsFeature::~SidePanelsFeature() {
    frame_.manager().RemoveObserver(*this);
}

void SidePanelsFeature::lateInit() {
    folders_ = new FoldersPanel(frame_);
    resources_ = new ResourcesPanel(frame_);
    for (QDockWidget* panel : {static_cast<QDockWidget*>(folders_), static_cast<QDockWidget*>(resources_)}) {
        frame_.window().addDockWidget(Qt::LeftDockWidgetArea, panel);
        panel->hide();
    }
    const std::string shown = frame_.app().settings().text(SettingKey::ExpBar);
    for (QDockWidget* panel : {static_cast<QDockWidget*>(folders_), static_cast<QDockWidget*>(resources_)})
        if (!shown.empty() && shown == panel->windowTitle().toStdString())
            toggle(panel);
}

void SidePanelsFeature::exitStep(ExitStep step) {
    if (step != ExitStep::FinalSettings || !folders_)
        return;
    // The side bar's caption names the panel shown; another panel's caption is left alone.
    SettingsStore& s = frame_.app().settings();
    for (QDockWidget* panel : {static_cast<QDockWidget*>(folders_), static_cast<QDockWidget*>(resources_)}) {
        const std::string caption = panel->windowTitle().toStdString();
        // Shown by the user, even while the window itself is already hidden by the exit.
        const bool shown = !panel->isHidden();
        if (shown && s.text(SettingKey::ExpBar) != caption)
            s.set(SettingKey::ExpBar, caption);
        else if (!shown && s.text(SettingKey::ExpBar) == caption)
            s.set(SettingKey::ExpBar, std::string());
        if (shown && s.integer(SettingKey::ExpWidth) != panel->width())
            s.set(SettingKey::ExpWidth, panel->width());
    }
}

void SidePanelsFeature::toggle(QDockWidget* panel) {
    if (tarnel::toggleSidePanel(frame_.window(), panel,
                                frame_.app().settings().integer(SettingKey::ExpWidth)) &&
        panel == resources_)
        resources_->refresh();
}

void SidePanelsFeature::pageActivated(PageId) {
    if (resources_ && resources_->isVisible())
        resources_->refresh();
}

void SidePanelsFeature::documentComplete(PageId page) {
    if (resources_ && resources_->isVisible() && page == frame_.manager().ActivePage())
        resources_->refresh();
}

void SidePanelsFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::SidebarFolders, [this] { toggle(folders_); },
        [this] {
            return CommandState{folders_ != nullptr, folders_ && folders_->isVisible(), 0};
        });
    commands.bind(
        cmd::SidebarResources, [this] { toggle(resources_); },
        [this] {
            return CommandState{resources_ != nullptr, resources_ && resources_->isVisible(), 0};
        });
}

} // namespace tarnel
