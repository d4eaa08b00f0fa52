/*
 * Connects the frame to the group files, saved page lists and the page manager dialog. Group menu
 * commands come in three id ranges, which menu_ (built from order_, the group order loaded from
 * the groups folder) resolves into open, add or member actions; rebuildGroupMenu reloads both and
 * refills the main menu's two lists. The current tabs are written to the visiting file on frame
 * ticks when they change, and to the last-visit file at exit, along with the closed-page ring. On
 * start-up onStartup decides which pages to open. The controller is a manager observer from
 * construction to destruction.
 */
#include "lists/qt/GroupController.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/MenuBuilder.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/GroupFile.h"
#include "lists/GroupFolder.h"
#include "lists/GroupNames.h"
#include "lists/GroupOrder.h"
#include "lists/StartupChoice.h"
#include "lists/qt/DialogGroup.h"
#include "lists/qt/DialogGroupSelect.h"
#include "lists/qt/DialogGroupUrl.h"
#include "view/TarnelView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace tarnel {

namespace {
// This object name marks the menu items this class inserts, so a refill deletes exactly those and
// leaves fixed items and the marker alone.
const char* kItemName = "groupMenuItem";

QString menuText(const std::string& text) {
    QString t = QString::fromStdString(text);
    // Doubling '&' keeps a group name from being read as a mnemonic: "A&B" becomes "A&&B" and
    // shows as typed.
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Two lists are equal when they match item by item in url, title, icon and active; page ids and
// the closing flag are not compared.
bool samePages(const std::vector<PageListEntry>& a, const std::vector<PageListEntry>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].url != b[i].url || a[i].title != b[i].title || a[i].icon != b[i].icon ||
            a[i].active != b[i].active)
            return false;
    return true;
}
} // namespace

GroupController::GroupController(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    // Registering as an observer is what lets the manager call closedPagesCleared; the destructor
    // removes it again.
    frame_.manager().AddObserver(*this);
}

GroupController::~GroupController() {
    frame_.manager().RemoveObserver(*this);
}

void GroupController::closedPagesCleared() {
    // The emptied ring is written out so that the saved closed pages match the cleared state.
    SaveClosedPages(userFile(pagelist::kLastCloseFile), frame_.manager().undoRing());
}

std::filesystem::path GroupController::groupFolder() const {
    return frame_.app().layout().groupsDir;
}

std::filesystem::path GroupController::userFile(std::string_view name) const {
    return frame_.app().layout().userDir / name;
}

std::vector<std::string> GroupController::groupNames() const {
    return GroupOrder::load(groupFolder()).groupNames();
}

// ------------------------------------------------------------------------------------------ group menu

void GroupController::rebuildGroupMenu() {
    // order_ is reloaded before menu_ is rebuilt, because menu_ assigns the command ids that
    // runGroupCommand later resolves against the same order_.
    order_ = GroupOrder::load(groupFolder());
    menu_.rebuild(order_);
    for (bool add : {false, true}) {
        auto slot = frame_.menuList(add ? range::GroupAdd : range::Groups);
        if (slot.menu)
            fillGroupItems(slot.menu, slot.marker, add);
    }
}

void GroupController::fillAddToGroupList(QMenu* menu) {
    // The groups as the main menu has them; rebuilding here would renumber the main menu's member items.
    auto slot = MenuBuilder::findList(menu, range::GroupAdd);
    if (slot.menu)
        fillGroupItems(slot.menu, slot.marker, true);
}

void GroupController::fillGroupItems(QMenu* menu, QAction* marker, bool addMenu) {
    // The loop walks a copy of the action list, so deleting items during it is allowed.
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(kItemName))
            delete a;
    auto addAction = [&](QMenu* into, QAction* before, const QString& text, int id) {
        auto* a = new QAction(text, into);
        a->setObjectName(QLatin1String(kItemName));
        a->setData(id);
        // The id is captured by value; the frame command reaches runGroupCommand through the
        // ranges bound in bindCommands.
        connect(a, &QAction::triggered, this, [this, id] { frame_.runCommand(id); });
        into->insertAction(before, a);
        return a;
    };
    // An empty add list gets one disabled placeholder with id 0; an empty open list gets no items.
    if (menu_.groups().empty() && addMenu) {
        addAction(menu, marker, QString::fromStdString(LoadLangString(str::kEmpty)), 0)->setEnabled(false);
        return;
    }
    const bool showMembers = frame_.app().settings().flag(SettingKey::GroupMenuShowMember);
    const GroupFolder folder(groupFolder());
    for (const GroupMenuItem& g : menu_.groups()) {
        if (addMenu) {
            addAction(menu, marker, menuText(g.text), g.addCommand);
            continue;
        }
        // Without member display each group is a single item that opens it; with it each group
        // becomes a submenu.
        if (!showMembers) {
            addAction(menu, marker, menuText(g.text), g.openCommand);
            continue;
        }
        auto* sub = new QMenu(menuText(g.text), menu);
        sub->menuAction()->setObjectName(QLatin1String(kItemName));
        menu->insertMenu(marker, sub);
        addAction(sub, nullptr, LangString(str::kGroupAddLinkHere), g.addCommand);
        addAction(sub, nullptr, LangString(str::kGroupOpenTicked), g.openCommand);
        sub->addSeparator();
        std::vector<GroupEntry> entries;
        // The members are read from the group's file; when the order has no file name, the name
        // does not parse or the file is missing, entries stays empty.
        if (auto name = groupNameFromFile(order_.fileName(g.group).value_or("")))
            if (auto file = folder.group(*name))
                entries = file->entries();
        for (const GroupMemberItem& m : menu_.memberItems(g.group, entries)) {
            QAction* a = addAction(sub, nullptr, menuText(m.text), m.command);
            a->setCheckable(true);
            // The check mark shows whether the member opens together with the group.
            a->setChecked(m.opensWithGroup);
        }
    }
}

void GroupController::runGroupCommand(int id) {
    GroupMenu::Command c = menu_.resolve(id);
    switch (c.kind) {
    case GroupMenu::Kind::Open:
        openGroupAt(c.group);
        break;
    case GroupMenu::Kind::Add:
        addPageToGroup(c.group);
        break;
    case GroupMenu::Kind::Member:
        // A member command that resolves to no member does nothing.
        if (c.member)
            // An address from a group file: the queue asks before anything that names a program.
            frame_.manager().OpenAll(
                std::vector<OpenQueue::Item>{{c.member->url, c.member->downloadFlags, false, {}}});
        break;
    case GroupMenu::Kind::None:
        break;
    }
}

void GroupController::openGroupAt(std::size_t index) {
    // A missing groups folder only warns; nothing is closed or opened.
    if (!GroupFolder(groupFolder()).exists()) {
        LangMessageBox(&frame_.window(), str::kGroupFolderMissing, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    std::optional<std::string> file = order_.fileName(index);
    if (!file)
        return;
    std::optional<std::string> name = groupNameFromFile(*file);
    if (!name)
        return;
    if (frame_.app().settings().flag(SettingKey::CloseAllBeforeNewGroup))
        frame_.runCommand(cmd::CloseAll);
    openGroup(*name);
}

void GroupController::openGroup(const std::string& name) {
    std::optional<GroupFile> file = GroupFolder(groupFolder()).group(name);
    if (!file)
        return;
    std::vector<OpenQueue::Item> items;
    // Only the entries membersToOpen returns are queued, each carrying its download flags and
    // name.
    for (const GroupEntry& e : file->membersToOpen())
        items.push_back({e.url, e.downloadFlags, true, e.name});
    if (!items.empty())
        frame_.manager().OpenAll(items);
}

void GroupController::addPageToGroup(std::size_t index) {
    PageWindowManager& m = frame_.manager();
    GroupEntry entry;
    // A command target of 2 takes the entry from the dragged link, with the url as title when the
    // title is empty; 1 takes the command's target page, anything else the active page.
    if (m.CommandTarget() == 2) {
        const FrameServices::DraggedLink& link = frame_.draggedLink();
        if (link.url.empty())
            return;
        entry = GroupEntry{link.title.empty() ? link.url : link.title, link.url, true, -1};
    } else {
        PageId page = m.CommandTarget() == 1 ? m.CommandTargetPage() : m.ActivePage();
        const PageRecord* record = m.Page(page);
        if (!record)
            return;
        entry = GroupEntry{record->shownTitle(), record->url, true, -1};
    }
    const GroupFolder folder(groupFolder());
    // When ensure reports failure, the warning shows and nothing is added.
    if (!folder.ensure()) {
        LangMessageBox(&frame_.window(), str::kGroupFolderMissing, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    std::optional<std::string> file = order_.fileName(index);
    std::optional<std::string> name = file ? groupNameFromFile(*file) : std::nullopt;
    if (!name)
        return;
    // The user edits the entry first; Cancel leaves the group file untouched.
    std::optional<GroupEntry> edited = DialogGroupUrl::edit(
        &frame_.window(), entry, true, frame_.app().settings().integer(SettingKey::DefaultProperty));
    if (!edited)
        return;
    std::optional<GroupFile> group = folder.group(*name);
    // The menu is rebuilt only when the entry was actually added, so an entry already in the group
    // changes nothing.
    if (group && group->addIfAbsent(*edited) == GroupFile::AddResult::Added)
        rebuildGroupMenu();
}

// ------------------------------------------------------------------------------------------ page lists

std::vector<PageListEntry> GroupController::currentPages() const {
    std::vector<PageListEntry> out;
    const PageWindowManager& m = frame_.manager();
    // Entries follow tab order, and a tab whose page record is missing is skipped.
    for (int i = 0; i < m.TabCount(); ++i) {
        const PageRecord* r = m.Page(m.PageAtTab(i));
        if (!r)
            continue;
        PageListEntry e;
        e.url = r->url;
        e.title = r->shownTitle();
        e.icon = r->stateIcon;
        e.closing = r->closing;
        e.active = r->id == m.ActivePage();
        e.page = r->id;
        out.push_back(std::move(e));
    }
    return out;
}

void GroupController::saveLastVisit() {
    SavePageList(userFile(pagelist::kLastVisitFile), currentPages());
}

bool GroupController::saveVisitingIfChanged() {
    std::vector<PageListEntry> pages;
    // Only pages IsPageWorthListing accepts are kept, and only those are compared and saved.
    for (PageListEntry& e : currentPages())
        if (IsPageWorthListing(e))
            pages.push_back(std::move(e));
    // Until the first save succeeds, savedOnce_ is false, so the first call always writes.
    if (savedOnce_ && samePages(pages, lastSaved_))
        return false;
    // A failed write leaves lastSaved_ and savedOnce_ as they were, so the next due tick tries
    // again.
    if (!SavePageList(userFile(pagelist::kVisitingFile), pages))
        return false;
    lastSaved_ = std::move(pages);
    savedOnce_ = true;
    return true;
}

void GroupController::onFrameTick() {
    // The periodic copy and the last visit belong to the first instance of the profile.
    if (!frame_.app().firstInstance() || ++tick_ < saveTicks_)
        return;
    tick_ = 0;
    saveVisitingIfChanged();
}

void GroupController::loadClosedPages() {
    if (!frame_.app().settings().flag(SettingKey::MenuLoadLastClose))
        return;
    LoadClosedPages(userFile(pagelist::kLastCloseFile), frame_.manager().undoRing());
    frame_.rebuildUndoCloseMenu();
}

void GroupController::saveClosedPagesAtExit() {
    SaveClosedPagesAtExit(userFile(pagelist::kLastCloseFile), frame_.manager().undoRing(),
                          frame_.app().settings().flag(SettingKey::CloseCleanUndoClose));
}

void GroupController::openPages(const std::vector<PageListEntry>& pages) {
    // The pages keep the list's order, whatever "NewSequence" says. The page that was in front comes to the
    // front again and loads; the others wait behind it for their first activation, like a group.
    PageWindowManager& m = frame_.manager();
    // When no entry is active, every page opens with front false and without the background flag.
    const bool anyActive = std::any_of(pages.begin(), pages.end(), [](const auto& p) { return p.active; });
    for (const PageListEntry& p : pages) {
        const bool front = anyActive && p.active;
        PageId id = m.OpenUrl(OpenMode::New, OpenKind::Text, p.url, kNoPage, front, -1, m.DeferBulkPages(),
                              TabPlacement::InOrder, anyActive && !front ? CTarnelView::kOpenBackground : 0);
        if (id != kNoPage && !p.title.empty())
            m.SetPageTitle(id, p.title);
        if (id != kNoPage && p.locked())
            m.ToggleLock(id);
    }
}

void GroupController::showPageManagerWith(DialogPageManager::List list,
                                          std::function<std::vector<PageListEntry>()> first) {
    DialogPageManager::Sources sources;
    sources.lastVisit = std::move(first);
    // Each source is a function, so its list is read only when the dialog asks for it.
    sources.lastClosed = [this] { return ReadClosedPages(userFile(pagelist::kLastCloseFile)); };
    sources.current = [this] { return currentPages(); };
    sources.closed = [this] { return ClosedPagesOf(frame_.manager().undoRing()); };
    DialogPageManager dialog(sources, list, false, &frame_.window());
    connect(&dialog, &DialogPageManager::openPages, this, &GroupController::openPages);
    connect(&dialog, &DialogPageManager::activatePage, this,
            [this](PageId page) { frame_.manager().ActivatePage(page); });
    connect(&dialog, &DialogPageManager::closePages, this, [this](const std::vector<PageId>& pages) {
        for (PageId p : pages)
            frame_.manager().ClosePage(p);
    });
    connect(&dialog, &DialogPageManager::saveCurrentPages, this, [this] {
        // Clearing savedOnce_ makes the save write even if nothing changed since the last periodic
        // copy.
        savedOnce_ = false;
        saveVisitingIfChanged();
    });
    connect(&dialog, &DialogPageManager::replaceClosedPages, this,
            [this](const std::vector<ClosedPage>& newestFirst) {
                ReplaceClosedPages(frame_.manager().undoRing(), newestFirst);
                frame_.rebuildUndoCloseMenu();
            });
    connect(&dialog, &DialogPageManager::workOfflineClicked, this,
            [this] { frame_.runCommand(cmd::WorkOffline); });
    dialog.exec();
}

void GroupController::showPageManager(DialogPageManager::List list) {
    showPageManagerWith(list, [this] { return LoadPageList(userFile(pagelist::kLastVisitFile)); });
}

void GroupController::startupSettled(bool unattended) {
    // The offer after an unfinished run, or the start-up mode's pages.
    if (!unattended)
        onStartup(frame_.app().previousRunUnfinished(), !frame_.app().commandLine().target.empty());
}

void GroupController::exitStep(ExitStep step) {
    // Only the first instance writes the last visit and the closed pages, and only at the
    // SavePages step.
    if (step != ExitStep::SavePages || !frame_.app().firstInstance())
        return;
    saveLastVisit();
    saveClosedPagesAtExit();
}

void GroupController::onStartup(bool previousRunUnfinished, bool commandLineTarget) {
    SettingsStore& s = frame_.app().settings();
    PageWindowManager& m = frame_.manager();
    if (previousRunUnfinished) {
        // The last periodic copy is the newest record of what was open when the run ended.
        std::vector<PageListEntry> pages = LoadPageList(userFile(pagelist::kVisitingFile));
        if (!pages.empty()) {
            showPageManagerWith(DialogPageManager::LastVisit, [pages] { return pages; });
            // After offering the last copy, a blank page is opened only when no tab exists and the
            // start-up mode is not 6.
            if (m.TabCount() == 0 && s.integer(SettingKey::StartupMode) != 6)
                m.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Blank, {}, kNoPage, true);
            return;
        }
    }
    const std::vector<PageListEntry> lastVisit = LoadPageList(userFile(pagelist::kLastVisitFile));
    const std::vector<std::string> startFolder = StartFolderPages(s.text(SettingKey::StartFolder));
    StartupFacts facts;
    facts.mode = s.integer(SettingKey::StartupMode);
    facts.commandLineTarget = commandLineTarget;
    facts.lastVisitEmpty = lastVisit.empty();
    facts.startFolderEmpty = startFolder.empty();
    facts.startGroupSet = !s.text(SettingKey::StartGroup).empty();
    // ChooseStartupOpen decides from these facts alone; the lists loaded above are then used only
    // by the matching case.
    switch (ChooseStartupOpen(facts)) {
    case StartupOpen::Nothing:
        return;
    case StartupOpen::BlankPage:
        // The blank page comes from the empty-tab check after the switch.
        break;
    case StartupOpen::HomePage:
        m.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Home, {}, kNoPage, true);
        break;
    case StartupOpen::AskLastVisit:
        showPageManager(DialogPageManager::LastVisit);
        break;
    case StartupOpen::LastVisit:
        openPages(lastVisit);
        break;
    case StartupOpen::StartFolder:
        m.OpenAll(startFolder);
        break;
    case StartupOpen::StartGroup:
        openGroup(s.text(SettingKey::StartGroup));
        break;
    }
    // A blank page when nothing else came (also when the page manager was cancelled or a group was empty):
    // the page area is never left empty with no tab to reach.
    if (m.TabCount() == 0)
        m.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Blank, {}, kNoPage, true);
}

// ------------------------------------------------------------------------------------------ commands

void GroupController::bindCommands(CommandDispatcher& commands) {
    auto byId = [this](int id) { runGroupCommand(id); };
    // All three ranges go through runGroupCommand, which tells open, add and member ids apart
    // through menu_.resolve.
    commands.bindRange(groupcmd::kOpenFirst, groupcmd::kOpenLast, byId);
    commands.bindRange(groupcmd::kAddFirst, groupcmd::kAddLast, byId);
    commands.bindRange(groupcmd::kMemberFirst, groupcmd::kMemberLast, byId);

    SettingsStore& s = frame_.app().settings();
    commands.bind(cmd::SetupGroups, [this, &s] {
        DialogGroup::Settings current{s.text(SettingKey::StartGroup), s.flag(SettingKey::GroupMenuShowMember),
                                      s.flag(SettingKey::CloseAllBeforeNewGroup)};
        DialogGroup dialog(groupFolder(), groupNames(), current, s.integer(SettingKey::DefaultProperty),
                           &frame_.window());
        if (dialog.exec() == QDialog::Accepted) {
            DialogGroup::Settings chosen = dialog.settings();
            s.set(SettingKey::StartGroup, chosen.startGroup);
            // The two flags are stored as 1 or 0.
            s.set(SettingKey::GroupMenuShowMember, chosen.showMembers ? 1 : 0);
            s.set(SettingKey::CloseAllBeforeNewGroup, chosen.closeAllBefore ? 1 : 0);
            frame_.app().setSettingsDirty();
        }
        // Creations, renames and deletions take effect at once, so the menu follows even after Cancel.
        rebuildGroupMenu();
    });
    commands.bind(
        cmd::SaveAllAsGroup,
        [this, &s] {
            std::vector<GroupEntry> pages;
            for (const PageListEntry& p : currentPages()) {
                // Pages without an address and pages being closed are left out of the group.
                if (p.url.empty() || p.closing)
                    continue;
                int flags = -1;
                // A page with no child frame keeps download flags of -1.
                if (CChildFrame* c = frame_.page(p.page))
                    flags = c->view().fields().downloadFlags;
                pages.push_back({p.title, p.url, true, flags});
            }
            DialogGroupSelect dialog(groupFolder(), pages, groupNames(),
                                     s.integer(SettingKey::DefaultProperty), &frame_.window());
            if (dialog.exec() == QDialog::Accepted)
                rebuildGroupMenu();
        },
        [this] {
            // The command is enabled only while there is at least one tab.
            return CommandState{frame_.manager().TabCount() > 0, false};
        });
    commands.bind(cmd::PageManager, [this] { showPageManager(DialogPageManager::LastVisit); });
    commands.bind(cmd::WindowManager, [this] { showPageManager(DialogPageManager::Current); });
    commands.bind(cmd::ClosedPagesList, [this] { showPageManager(DialogPageManager::Closed); });
}

} // namespace tarnel
