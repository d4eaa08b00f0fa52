/*
 * Owns the two side panels (folders and resources), makes each only when first asked for, and
 * remembers across runs which one was shown and how wide. ready_, set in lateInit, gates creation,
 * so panel commands stay disabled until then; the resources panel is refreshed when it is shown,
 * when the page changes and when the active page finishes loading.
 */
#include "lists/qt/SidePanelsFeature.h"
#include "lists/qt/SidePanelDock.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/FrameServices.h"
#include "lang/qt/LangUi.h"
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
    // Each panel is made when first shown (the folder tree starts watching the disk); the one left open by
    // the last run comes back now.
    ready_ = true;
    // The setting holds the shown panel's caption in the current language, so it is compared with
    // each panel's caption; an unknown caption opens nothing.
    const std::string shown = frame_.app().settings().text(SettingKey::ExpBar);
    if (shown.empty())
        return;
    if (shown == LangString(FoldersPanel::kCaption).toStdString())
        toggle(Panel::Folders);
    else if (shown == LangString(ResourcesPanel::kCaption).toStdString())
        toggle(Panel::Resources);
}

QDockWidget* SidePanelsFeature::made(Panel which) {
    if (!ready_)
        return nullptr;
    // The cached panel is returned if it exists; otherwise it is made once and kept in its member.
    QDockWidget* panel = which == Panel::Folders ? static_cast<QDockWidget*>(folders_) : resources_;
    if (panel)
        return panel;
    if (which == Panel::Folders)
        panel = folders_ = new FoldersPanel(frame_);
    else
        panel = resources_ = new ResourcesPanel(frame_);
    dockSidePanel(frame_.window(), panel);
    return panel;
}

void SidePanelsFeature::exitStep(ExitStep step) {
    if (step != ExitStep::FinalSettings)
        return;
    // The side bar's caption names the panel shown; another panel's caption is left alone. A panel never
    // made was not shown.
    SettingsStore& s = frame_.app().settings();
    // Both panels are checked; one never made is skipped and its caption in the setting is left
    // alone.
    for (QDockWidget* panel : {static_cast<QDockWidget*>(folders_), static_cast<QDockWidget*>(resources_)}) {
        if (!panel)
            continue;
        const std::string caption = panel->windowTitle().toStdString();
        // Shown by the user, even while the window itself is already hidden by the exit.
        const bool shown = !panel->isHidden();
        if (shown && s.text(SettingKey::ExpBar) != caption)
            s.set(SettingKey::ExpBar, caption);
        else if (!shown && s.text(SettingKey::ExpBar) == caption)
            s.set(SettingKey::ExpBar, std::string());
        // Only the shown panel's width is saved, so a hidden panel cannot overwrite the width of
        // the one in use.
        if (shown && s.integer(SettingKey::ExpWidth) != panel->width())
            s.set(SettingKey::ExpWidth, panel->width());
    }
}

void SidePanelsFeature::toggle(Panel which) {
    // Before lateInit, made returns null and toggleSidePanel then does nothing.
    QDockWidget* panel = made(which);
    // The resources panel is refreshed only when this call has just shown it; hiding it does no
    // work.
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
    // Pages that finish loading in the background do not refresh the panel.
    if (resources_ && resources_->isVisible() && page == frame_.manager().ActivePage())
        resources_->refresh();
}

void SidePanelsFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::SidebarFolders, [this] { toggle(Panel::Folders); },
        [this] {
            // Each panel command is enabled once ready_ is set, and checked while its panel is
            // visible.
            return CommandState{ready_, folders_ && folders_->isVisible(), 0};
        });
    commands.bind(
        cmd::SidebarResources, [this] { toggle(Panel::Resources); },
        [this] {
            return CommandState{ready_, resources_ && resources_->isVisible(), 0};
        });
}

} // namespace tarnel
