#pragma once
#include "frame/PageObserver.h"
#include "frame/qt/Feature.h"
#include "lists/GroupMenu.h"
#include "lists/GroupOrder.h"
#include "lists/PageLists.h"
#include "lists/qt/DialogPageManager.h"

#include <QObject>
#include <filesystem>
#include <string>
#include <vector>

class QMenu;

namespace tarnel {

class FrameServices;
class CommandDispatcher;

// The frame's groups and page lists: the group menu and its commands, the group dialogs, the pages of the
// last visit, the periodic copy of the open pages and the closed pages kept across runs, the page manager,
// and what the start does with them (the start-up modes, and the offer after a run that did not end).
class GroupController : public QObject, public Feature, public PageObserver {
    Q_OBJECT
  public:
    explicit GroupController(FrameServices& frame);
    ~GroupController() override;

    // --- Feature
    void bindCommands(CommandDispatcher& commands) override;
    void fillMenu(MenuKind kind, QMenu* menu) override {
        if (kind == MenuKind::Tab || kind == MenuKind::DragLink)
            fillAddToGroupList(menu);
    }
    void loadSettings() override { loadClosedPages(); }
    void lateInit() override { rebuildGroupMenu(); }
    void startupSettled(bool unattended) override;
    void frameTick() override { onFrameTick(); }
    void exitStep(ExitStep step) override;

    // --- PageObserver
    // The stored closed pages follow the emptied list at once, so a crash cannot bring them back.
    void closedPagesCleared() override;

    // The group folder as the settings name it.
    std::filesystem::path groupFolder() const;
    std::vector<std::string> groupNames() const;
    void rebuildGroupMenu();
    // Fills the "添加到群组" list of another menu (the tab menu) with the current groups.
    void fillAddToGroupList(QMenu* menu);
    // Opens the members of one group that open with it, in order, through the open-all queue.
    void openGroup(const std::string& name);
    void openGroupAt(std::size_t index);
    void addPageToGroup(std::size_t index);

    // The tabs as page-list entries, in tab order.
    std::vector<PageListEntry> currentPages() const;
    void saveLastVisit();
    // Writes "Visiting.ini" when the open pages differ from what it holds.
    bool saveVisitingIfChanged();
    // One tick of the frame's 750 ms timer; every saveTicks-th tick saves the open pages.
    void onFrameTick();
    void setVisitingSaveTicks(int ticks) { saveTicks_ = ticks; }

    void loadClosedPages();
    void saveClosedPagesAtExit();

    // Opens pages of a list in order, each in a new page window; icon 4 comes back locked.
    void openPages(const std::vector<PageListEntry>& pages);
    void showPageManager(DialogPageManager::List list);
    // At the end of the start: the offer after an unfinished run, else the start-up mode.
    void onStartup(bool previousRunUnfinished, bool commandLineTarget);

  private:
    std::filesystem::path userFile(std::string_view name) const;
    void fillGroupItems(QMenu* menu, QAction* marker, bool addMenu);
    void runGroupCommand(int id);
    void showPageManagerWith(DialogPageManager::List list, std::function<std::vector<PageListEntry>()> first);

    FrameServices& frame_;
    // The group order the menu was built from: command i of the menu means element i of this.
    GroupOrder order_;
    GroupMenu menu_;
    int tick_ = 0;
    int saveTicks_ = 41;
    std::vector<PageListEntry> lastSaved_;
    bool savedOnce_ = false;
};

} // namespace tarnel
