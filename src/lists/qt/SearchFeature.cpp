/*
 * Connects the search bar and the find bar to the frame's commands, the engine list, the keyword
 * history and one find state per page. Bar signals and bound commands end in searchCommand,
 * runSearch, findInPage or highlightInPage; readKeyword takes its text from the source that
 * request_ holds and records it in history_. A find first counts the matches by script in the
 * active page; the callback then steps that page's PageFindState and selects the chosen match.
 * Engines, history and the engine menu are loaded only in lateInit, and history writes wait in
 * historyChanged_ for saveChanged or the exit step.
 */
#include "lists/qt/SearchFeature.h"

#include "app/ProfilePaths.h"
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/CharsetTermEncoding.h"
#include "lists/FindScript.h"
#include "lists/SearchTemplates.h"
#include "lists/qt/DialogSearch.h"
#include "lists/qt/FindBar.h"
#include "lists/qt/SearchBar.h"
#include "platform/ProfileFile.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

namespace tarnel {

namespace {

// Object name that tags the menu items fillEngineMenu adds, so a rebuild deletes only those and
// leaves the menu's other items alone.
constexpr const char* kEngineItem = "searchEngineItem";

// A numeric script result truncated to int, and -1 for any other kind of result; callers clamp it
// with max(…, 0), so a failed script counts as no matches.
int countOf(const ScriptValue& v) {
    if (const double* d = std::get_if<double>(&v))
        return static_cast<int>(*d);
    return -1;
}

// Menu label for an engine: text longer than 60 characters is cut to 57 plus "..." (a 70-character
// name gives exactly 60), and each '&' is doubled so Qt shows it instead of reading it as a
// shortcut marker.
QString menuText(const std::string& text) {
    QString t = QString::fromStdString(text);
    if (t.size() > 60)
        t = t.left(57) + QStringLiteral("...");
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

SearchFeature::SearchFeature(FrameServices& frame)
    : QObject(&frame.window()), frame_(frame), bar_(new SearchBar(&frame.window())),
      findBar_(new FindBar(&frame.window())) {
    // The break has to be added before bar_ so that bar_ starts the new row instead of joining the
    // address bar's row.
    QMainWindow& w = frame.window();
    // A row of its own below the address bar: the last bar of a row takes the row's spare width, and the
    // address box must keep it.
    w.addToolBarBreak(Qt::TopToolBarArea);
    w.addToolBar(Qt::TopToolBarArea, bar_);
    w.addToolBar(Qt::BottomToolBarArea, findBar_);
    // The find bar stays out of sight until Find, findInPage or a find-bar step opens it.
    findBar_->hide();
    // The search button has its menu arrow from the first frame, so the bar keeps its size when the
    // engines come in the second phase.
    if (QMenu* engines = frame.menuList(range::SearchEngines).menu)
        bar_->setSearchMenu(engines);
    frame.manager().AddObserver(*this);

    // Bar buttons go through the frame's command table, so a click does the same as the matching
    // menu item.
    connect(bar_, &SearchBar::commandClicked, this, [this](int id) { frame_.runCommand(id); });
    connect(bar_, &SearchBar::textDropped, this, &SearchFeature::textDropped);
    connect(bar_, &SearchBar::enterPressed, this,
            [this](Qt::KeyboardModifiers keys) { searchCommand(keys); });
    // Typing in the find bar restarts the count from the first match; the step buttons move on
    // from the current match.
    connect(findBar_, &FindBar::edited, this, [this] { findBarStep(false, true); });
    connect(findBar_, &FindBar::stepRequested, this,
            [this](bool backwards) { findBarStep(backwards, false); });
    // Match case is a program setting, not a find-bar state: it is flipped in the settings and the
    // find restarts under the new option.
    connect(findBar_, &FindBar::matchCaseToggled, this, [this] {
        toggleSetting(SettingKey::SearchMatchCase);
        findBarStep(false, true);
    });
    connect(findBar_, &FindBar::highlightAllToggled, this, &SearchFeature::findBarHighlight);
    connect(findBar_, &FindBar::closed, this, &SearchFeature::findBarClosed);
}

SearchFeature::~SearchFeature() = default;

// ------------------------------------------------------------------------------------------ commands

void SearchFeature::bindCommands(CommandDispatcher& commands) {
    // Command states are {enabled, checked}; pageOnly disables a command while no child page is
    // active.
    auto always = [] { return CommandState{true, false}; };
    auto pageOnly = [this] { return CommandState{hasPage(), false}; };
    commands.bind(
        cmd::Search, [this] { searchCommand(heldKeys()); }, always);
    // One command id per engine slot, kFirstCommand + index, up to kMaxEngines; a slot past the
    // list's end is disabled, and a listed engine shows as checked when it is ticked. With 3
    // engines, slot 3 is disabled.
    for (int i = 0; i < SearchEngineList::kMaxEngines; ++i) {
        const int id = SearchEngineList::kFirstCommand + i;
        commands.bind(
            id, [this, id] { engineCommand(id); },
            [this, i] {
                const bool listed = static_cast<size_t>(i) < engines_.size();
                return CommandState{listed, listed && engines_.at(static_cast<size_t>(i)).ticked};
            });
    }
    commands.bind(cmd::ClearKeywordsOptions, [this] { frame_.showOptions("DialogCleanProp"); });
    commands.bind(cmd::SetupSearchEngines, [this] {
        // The dialog edits a copy; only on OK does setEngines keep, show and save the new list.
        DialogSearch dialog(engines_, frame_.app().layout().root, &frame_.window());
        if (dialog.exec() == QDialog::Accepted)
            setEngines(dialog.engines());
    });
    commands.bind(
        cmd::FindKeywordInPage,
        [this] {
            if (!hasPage())
                return;
            findInPage(readKeyword(), false);
        },
        pageOnly);
    commands.bind(
        cmd::HighlightKeyword,
        [this] {
            if (!hasPage())
                return;
            highlightInPage(readKeyword());
        },
        pageOnly);
    // The menu item says what it does: it searches, whatever keys were held when it was chosen.
    commands.bind(
        cmd::SearchSelection,
        [this] {
            // Both selection commands first copy the page's selection into the search box and set
            // the mode, so the Search command that follows takes that mode and, unless a source
            // was set, reads that keyword.
            withSelection([this](bool found) {
                if (!found)
                    return;
                request_.set(SearchMode::Search);
                frame_.postCommand(cmd::Search);
            });
        },
        pageOnly);
    commands.bind(
        cmd::HighlightSelection,
        [this] {
            withSelection([this](bool found) {
                if (!found)
                    return;
                request_.set(SearchMode::Highlight);
                frame_.runCommand(cmd::Search);
            });
        },
        pageOnly);
    // Without a selection the search box's keyword is looked for (F6 and F7 come here too).
    for (int id : {cmd::FindNext, cmd::FindPrevious})
        commands.bind(
            id,
            [this, id] {
                // A selection puts itself into the search box first; with no selection and a blank
                // box nothing happens and no message is shown.
                withSelection([this, id](bool found) {
                    if ((found || !bar_->keyword().trimmed().isEmpty()) && hasPage())
                        findInPage(readKeyword(), id == cmd::FindPrevious);
                });
            },
            pageOnly);
    commands.bind(
        cmd::SearchMatchCase, [this] { toggleSetting(SettingKey::SearchMatchCase); },
        [this] {
            return CommandState{true, frame_.app().settings().flag(SettingKey::SearchMatchCase)};
        });
    commands.bind(
        cmd::SearchMatchWhole, [this] { toggleSetting(SettingKey::SearchMatchWhole); },
        [this] {
            return CommandState{true, frame_.app().settings().flag(SettingKey::SearchMatchWhole)};
        });
    commands.bind(
        cmd::DoNotSaveKeywords, [this] { toggleSetting(SettingKey::NotSaveKeyword); },
        [this] {
            return CommandState{true, frame_.app().settings().flag(SettingKey::NotSaveKeyword)};
        });
    commands.bind(
        cmd::ClearKeywords,
        [this] {
            // The cleared history is written at once, and historyChanged_ is reset so that
            // saveChanged does not write it again.
            history_.clear();
            bar_->setKeyword(QString());
            refreshHistory();
            history_.save(frame_.app().settingsFile());
            historyChanged_ = false;
        },
        [this] {
            return CommandState{!history_.entries().empty() || !bar_->keyword().isEmpty(), false};
        });
    // The keys of common browsers and the program's own Ctrl+F open the find bar.
    commands.bind(
        cmd::Find,
        [this] {
            if (!hasPage())
                return;
            // The find bar keeps its last text; only when it is empty does the search box's
            // keyword take its place.
            QString text = findBar_->text();
            if (text.isEmpty())
                text = bar_->keyword().trimmed();
            findBar_->setMatchCase(frame_.app().settings().flag(SettingKey::SearchMatchCase));
            // Taken before open, because after open the bar is no longer hidden and the restart
            // below would never run.
            const bool opening = findBar_->isHidden();
            findBar_->open(text, true);
            // Opened again with a word: its matches are counted at once, from the first.
            if (opening && !text.isEmpty())
                findBarStep(false, true);
        },
        pageOnly);
}

bool SearchFeature::hasPage() const {
    return frame_.activeChild() != nullptr;
}

Qt::KeyboardModifiers SearchFeature::heldKeys() const {
    // Only Ctrl and Shift count; Alt and other keys are masked away before SearchRequest sees
    // them.
    return QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
}

void SearchFeature::toggleSetting(SettingKey key) {
    SettingsStore& s = frame_.app().settings();
    // A flag is flipped by writing 0 or 1.
    s.set(key, s.flag(key) ? 0 : 1);
    if (key == SettingKey::SearchMatchCase || key == SettingKey::SearchMatchWhole) {
        // The match options change what counts as a match, so the active page's stored position is
        // forgotten and its next step counts again; other pages keep theirs.
        if (CChildFrame* c = frame_.activeChild())
            states_[c->pageId()].forgetFind();
        findBar_->setMatchCase(s.flag(SettingKey::SearchMatchCase));
    }
}

FindOptions SearchFeature::options() const {
    const SettingsStore& s = frame_.app().settings();
    return {s.flag(SettingKey::SearchMatchCase), s.flag(SettingKey::SearchMatchWhole)};
}

// ------------------------------------------------------------------------------------------ engines

void SearchFeature::lateInit() {
    // The engines come first, so the menu filled below lists them; the menu is filled again each
    // time it is about to show, so ticks changed by a click are up to date when it next opens.
    loadEngines();
    history_.load(frame_.app().settingsFile());
    refreshHistory();
    auto slot = frame_.menuList(range::SearchEngines);
    searchMenu_ = slot.menu;
    if (searchMenu_) {
        connect(searchMenu_, &QMenu::aboutToShow, this, &SearchFeature::fillEngineMenu);
        fillEngineMenu();
        bar_->setSearchMenu(searchMenu_);
    }
    // Applies the button setting and redraws the history with or without icons, as after the
    // options dialog.
    optionsApplied();
}

void SearchFeature::fillMenu(MenuKind kind, QMenu* menu) {
    // The Go button's arrow offers the search menu for the typed text, unless it offers the web proxies.
    if (kind != MenuKind::GoButton || !searchMenu_ || frame_.app().settings().flag(SettingKey::GoProxyMenu))
        return;
    fillEngineMenu();
    // The engine menu's own actions are shared, so their command ids are the same as in the search
    // menu; request_ is set to read the address box's text instead of the search box.
    menu->addActions(searchMenu_->actions());
    request_.setSource(KeywordSource::AddressBox);
    // The property marks a menu that already has this connection, so filling it again does not add
    // a second reset of the source.
    if (!menu->property("searchSource").toBool()) {
        menu->setProperty("searchSource", true);
        // The menu hides before its item runs: the source goes back only after that.
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] { request_.setSource(KeywordSource::SearchBox); });
        });
    }
}

void SearchFeature::addOptionsPages(OptionsDialog& dialog) {
    CCleanProp::List keywords;
    // The options page reads and writes the history through these callbacks; a write redraws the
    // box and saves the settings file at once.
    keywords.read = [this] { return history_.entries(); };
    keywords.write = [this](const std::vector<std::string>& list) {
        history_.replace(list);
        refreshHistory();
        history_.save(frame_.app().settingsFile());
    };
    dialog.addPage(new CCleanProp(typed_, keywords));
}

void SearchFeature::optionsApplied() {
    bar_->setButtonsShown(frame_.app().settings().flag(SettingKey::ShowSearchBarButton));
    refreshHistory();
}

void SearchFeature::loadEngines() {
    // The list lives in the user directory; showEngines then rebuilds the engine buttons and the
    // menu from it.
    engines_.load(ProfileFile(frame_.app().layout().userDir / std::string(SearchEngineList::kFileName)));
    showEngines();
}

void SearchFeature::setEngines(std::vector<SearchEngine> engines) {
    // Shown before saving, so the bar and menu match the new list whether or not the write
    // succeeds.
    engines_.replace(std::move(engines));
    showEngines();
    ProfileFile file(frame_.app().layout().userDir / std::string(SearchEngineList::kFileName));
    engines_.save(file);
}

void SearchFeature::showEngines() {
    const std::filesystem::path root = frame_.app().layout().root;
    // Icon paths are resolved against the install root; an engine whose icon cannot be read has
    // its icon dropped from the list, so it gets no button.
    bar_->setEngines(
        engines_,
        [root](const std::string& icon) { return QString::fromStdString(resolveProfilePath(icon, root)); },
        [this](size_t i) { engines_.dropIcon(i); });
    fillEngineMenu();
}

void SearchFeature::fillEngineMenu() {
    auto slot = frame_.menuList(range::SearchEngines);
    if (!slot.menu)
        return;
    // Deleting a QAction also removes it from the menu; untagged items of the menu survive the
    // rebuild.
    for (QAction* a : slot.menu->actions())
        if (a->objectName() == QLatin1String(kEngineItem))
            delete a;
    // Separators take an index too, so command ids follow list positions: the third entry,
    // separator or not, maps to kFirstCommand + 2.
    for (size_t i = 0; i < engines_.size(); ++i) {
        const SearchEngine& e = engines_.at(i);
        QAction* a = nullptr;
        if (e.isSeparator()) {
            a = new QAction(slot.menu);
            a->setSeparator(true);
        } else {
            const int id = SearchEngineList::kFirstCommand + static_cast<int>(i);
            a = new QAction(menuText(e.name), slot.menu);
            a->setData(id);
            a->setCheckable(true);
            a->setChecked(e.ticked);
            connect(a, &QAction::triggered, this, [this, id] { frame_.runCommand(id); });
        }
        a->setObjectName(QLatin1String(kEngineItem));
        // Each item goes before the marker, so the entries keep list order above the marker's
        // fixed place in the menu.
        slot.menu->insertAction(slot.marker, a);
    }
}

void SearchFeature::engineCommand(int id) {
    if (engines_.empty()) {
        LangMessageBox(&frame_.window(), str::kNoSearchEngine, QMessageBox::Ok);
        return;
    }
    // A command whose slot is past the list's end does nothing; otherwise the held keys decide
    // between searching and changing ticks.
    if (auto i = engines_.indexOfCommand(id))
        runSearch(*i, heldKeys());
}

// ------------------------------------------------------------------------------------------ search

void SearchFeature::textDropped(const QString& text, int id, Qt::KeyboardModifiers keys) {
    // The dropped text becomes the keyword before any action, so even KeepText leaves it in the
    // box.
    bar_->setKeyword(text.trimmed());
    DropSpot spot = DropSpot::Elsewhere;
    // The command id under the drop picks the spot: an engine slot first, then the highlight and
    // find buttons, and anything else counts as elsewhere.
    if (engines_.indexOfCommand(id))
        spot = DropSpot::EngineButton;
    else if (id == cmd::HighlightKeyword)
        spot = DropSpot::HighlightButton;
    else if (id == cmd::FindKeywordInPage)
        spot = DropSpot::FindButton;
    switch (SearchRequest::dropOnBar(keys & Qt::ControlModifier, keys & Qt::ShiftModifier, spot)) {
    case DropAction::KeepText:
        return;
    case DropAction::SearchWithEngine:
        // A plain search with that one engine: no keys are passed, so runSearch never treats this
        // as a tick change.
        runSearch(engines_.indexOfCommand(id), {});
        return;
    case DropAction::Search:
        request_.set(SearchMode::Search);
        break;
    case DropAction::Find:
        request_.set(SearchMode::Find);
        break;
    case DropAction::Highlight:
        request_.set(SearchMode::Highlight);
        break;
    }
    // The mode set above is consumed by searchCommand when the Search command runs.
    frame_.runCommand(cmd::Search);
}

void SearchFeature::searchCommand(Qt::KeyboardModifiers keys) {
    // request_.take combines any mode set beforehand with the held Ctrl and Shift; page actions do
    // nothing without an active page, while a web search does not need one.
    switch (request_.take(keys & Qt::ControlModifier, keys & Qt::ShiftModifier)) {
    case SearchAction::Search:
        runSearch(std::nullopt, {});
        break;
    case SearchAction::FindNext:
        if (hasPage())
            findInPage(readKeyword(), false);
        break;
    case SearchAction::FindPrevious:
        if (hasPage())
            findInPage(readKeyword(), true);
        break;
    case SearchAction::Highlight:
        if (hasPage())
            highlightInPage(readKeyword());
        break;
    }
}

void SearchFeature::runSearch(std::optional<size_t> engine, Qt::KeyboardModifiers keys) {
    if (engines_.empty()) {
        LangMessageBox(&frame_.window(), str::kNoSearchEngine, QMessageBox::Ok);
        return;
    }
    if (engine) {
        // Ctrl and Shift on an engine click change ticks instead of searching, and both tick cases
        // return without opening anything.
        switch (SearchRequest::engineClick(keys & Qt::ControlModifier, keys & Qt::ShiftModifier)) {
        // The menu shows the ticks when it is next opened; rebuilding it here would delete the item being
        // triggered.
        case EngineClick::InvertTick:
            engines_.invertTick(*engine);
            return;
        case EngineClick::TickOnly:
            engines_.tickOnly(*engine);
            return;
        case EngineClick::Search:
            break;
        }
    }
    // An empty keyword still opens the engines, with the placeholder replaced by nothing.
    const std::string terms = readKeyword().toStdString();
    std::vector<std::string> urls;
    for (size_t i = 0; i < engines_.size(); ++i) {
        const SearchEngine& e = engines_.at(i);
        // With one engine chosen, it alone is used even if unticked; with none chosen, every
        // ticked engine is used; separators are always skipped.
        if ((engine && *engine != i) || (!engine && !e.ticked) || e.isSeparator())
            continue;
        const CharsetTermEncoding legacy(e.charset);
        // An engine with no charset gets no legacy encoder; each template yields its own URLs, so
        // one engine can open several pages.
        for (std::string& u : SearchUrls(e.templates, terms, e.charset.empty() ? nullptr : &legacy))
            urls.push_back(std::move(u));
    }
    for (const std::string& u : urls)
        frame_.openAddress(QString::fromStdString(u), true);
    // Focus moves to the page only if it was in the search box (see focusPageFromBox).
    focusPageFromBox();
}

QString SearchFeature::readKeyword() {
    QString text;
    // takeSource consumes the source held in request_; an address box keyword that is not blank is
    // also copied into the search box, so the box shows what was searched.
    switch (request_.takeSource()) {
    case KeywordSource::AddressBox:
        text = frame_.addressBar() ? frame_.addressBar()->currentText() : QString();
        if (!text.trimmed().isEmpty())
            bar_->setKeyword(text);
        break;
    case KeywordSource::SearchBox:
    case KeywordSource::DragText:
        text = bar_->keyword();
        break;
    }
    // The text is trimmed before it is remembered, so "  cat " and "cat" are the same history
    // entry.
    text = text.trimmed();
    remember(text);
    return text;
}

void SearchFeature::remember(const QString& keyword) {
    // With the no-save option set, nothing is added, but the keyword is still used.
    if (frame_.app().settings().flag(SettingKey::NotSaveKeyword))
        return;
    if (history_.remember(keyword.toStdString())) {
        // The change is only marked here; the file is written later by saveChanged.
        historyChanged_ = true;
        refreshHistory();
    }
}

void SearchFeature::refreshHistory() {
    bar_->setHistory(history_.entries(), frame_.app().settings().flag(SettingKey::ComboShowIcon));
}

void SearchFeature::focusPageFromBox() {
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf also covers the line edit inside the combo box; a search started while focus
    // was elsewhere leaves the focus where it is.
    if (focus && (focus == bar_->box() || bar_->box()->isAncestorOf(focus)) && hasPage())
        frame_.focusActivePage();
}

void SearchFeature::withSelection(std::function<void(bool found)> then) {
    CChildFrame* c = frame_.activeChild();
    if (!c)
        return;
    // The document's selection as text: form fields and images in it stand for nothing.
    QPointer<SearchFeature> self(this);
    // The script runs asynchronously, so the QPointer lets the callback notice that the feature is
    // gone; without an active page, then is never called.
    c->control().runScript("String(getSelection())", [self, then = std::move(then)](const ScriptValue& v) {
        if (!self)
            return;
        const std::string* selected = std::get_if<std::string>(&v);
        // A result that is not a string counts as no selection.
        QString text = selected ? QString::fromStdString(*selected) : QString();
        // U+FFFC is removed so that a selection holding only images or fields trims to empty and
        // counts as none.
        text.remove(QChar(0xFFFC));
        text = text.trimmed();
        if (!text.isEmpty())
            self->bar_->setKeyword(text);
        then(!text.isEmpty());
    });
}

// ------------------------------------------------------------------------------------------ find

void SearchFeature::findInPage(const QString& keyword, bool backwards) {
    if (keyword.isEmpty()) {
        // An empty keyword stops here, so the find bar is neither opened nor stepped.
        LangMessageBox(&frame_.window(), str::kEnterKeywordFirst, QMessageBox::Ok);
        return;
    }
    findBar_->setMatchCase(frame_.app().settings().flag(SettingKey::SearchMatchCase));
    // The find bar takes the keyword, and findBarStep below reads it back from the bar.
    findBar_->open(keyword, false);
    findBarStep(backwards, false);
    focusPageFromBox();
}

void SearchFeature::findBarStep(bool backwards, bool restart) {
    CChildFrame* c = frame_.activeChild();
    if (!c)
        return;
    const std::string keyword = findBar_->text().toStdString();
    const PageId id = c->pageId();
    // An emptied find bar clears the page's marks and count; the highlight state is cleared only
    // when Highlight All was on.
    if (keyword.empty()) {
        states_[id].forgetFind();
        c->control().runScript(FindScript::clear());
        findBar_->setCountText(QString());
        if (findBar_->highlightAll())
            states_[id].clearHighlight();
        return;
    }
    if (restart)
        states_[id].forgetFind();
    const FindOptions opts = options();
    QPointer<SearchFeature> self(this);
    c->control().runScript(FindScript::count(keyword, opts),
                           [self, id, keyword, opts, backwards](const ScriptValue& v) {
                               // The page is looked up again by id, because the callback may come
                               // after the page was closed, in which case the result is dropped.
                               CChildFrame* page = self ? self->frame_.page(id) : nullptr;
                               if (!page)
                                   return;
                               const int count = std::max(countOf(v), 0);
                               // step returns the zero-based match to select, or a negative value
                               // when none is selected; the count is shown either way.
                               const int index = self->states_[id].step(keyword, opts, count, backwards);
                               if (index >= 0)
                                   page->control().runScript(FindScript::select(keyword, opts, index));
                               self->showCount(id, index, count);
                           });
    // Highlight All is redone only on a restart, since a plain step leaves the keyword and options
    // unchanged.
    if (restart && findBar_->highlightAll())
        findBarHighlight(true);
}

void SearchFeature::showCount(PageId page, int index, int count) {
    const CChildFrame* active = frame_.activeChild();
    // A count from a page that is no longer active would mislabel the find bar, so it is dropped.
    if (!active || active->pageId() != page)
        return;
    const QString text = QString::fromStdString(PageFindState::countText(index, count));
    findBar_->setCountText(text);
    frame_.setStatusText(LangString(str::kFindCount) + text);
}

void SearchFeature::findBarHighlight(bool on) {
    CChildFrame* c = frame_.activeChild();
    if (!c)
        return;
    const std::string keyword = findBar_->text().toStdString();
    // Turning on with an empty keyword sends false, so the marks are removed instead of made.
    c->control().runScript(FindScript::highlight(keyword, options(), on && !keyword.empty()));
    if (!on)
        states_[c->pageId()].clearHighlight();
}

void SearchFeature::findBarClosed() {
    // With no active page there are no marks to clear, but the count is still blanked and focus
    // goes back.
    if (CChildFrame* c = frame_.activeChild()) {
        c->control().runScript(FindScript::clear());
        states_[c->pageId()].clearHighlight();
        states_[c->pageId()].forgetFind();
    }
    findBar_->setCountText(QString());
    frame_.focusActivePage();
}

void SearchFeature::highlightInPage(const QString& keyword) {
    if (keyword.isEmpty()) {
        LangMessageBox(&frame_.window(), str::kEnterKeywordFirst, QMessageBox::Ok);
        return;
    }
    CChildFrame* c = frame_.activeChild();
    if (!c)
        return;
    const PageId id = c->pageId();
    // The page's state decides whether this call adds or removes marks; the script is then told
    // which one to do.
    const bool mark = states_[id].toggleHighlight(keyword.toStdString());
    QPointer<SearchFeature> self(this);
    c->control().runScript(
        FindScript::highlight(keyword.toStdString(), options(), mark), [self, mark](const ScriptValue& v) {
            if (!self)
                return;
            const int count = std::max(countOf(v), 0);
            // Removal is shown with a minus: removing 4 marks shows "-4", adding 4 shows "4", and
            // removing none shows "0" without a sign.
            self->frame_.setStatusText(LangString(str::kHighlightCount) +
                                       (mark || count == 0 ? QString() : QStringLiteral("-")) +
                                       QString::number(count));
        });
    focusPageFromBox();
}

// ------------------------------------------------------------------------------------------ pages

void SearchFeature::pageClosed(const PageRecord& page) {
    // The closed page's find and highlight state would otherwise stay in states_.
    states_.erase(page.id);
}

void SearchFeature::pageActivated(PageId /*page*/) {
    // The count shown belonged to the previous page.
    findBar_->setCountText(QString());
}

void SearchFeature::pageNavigated(PageId page) {
    // A new document has no selection or marks of ours: find and highlight start afresh.
    states_.erase(page);
    const CChildFrame* active = frame_.activeChild();
    // Only the active page's count is on the find bar; a page navigating in the background leaves
    // it alone.
    if (active && active->pageId() == page)
        findBar_->setCountText(QString());
}

// ------------------------------------------------------------------------------------------ saving

void SearchFeature::saveChanged() {
    if (!historyChanged_)
        return;
    // The flag stays set if the write fails, so the next call tries again.
    if (history_.save(frame_.app().settingsFile()))
        historyChanged_ = false;
}

void SearchFeature::exitStep(ExitStep step) {
    if (step != ExitStep::SaveLists)
        return;
    // The clean-on-close option empties the history and forces a write even when nothing else
    // changed.
    if (frame_.app().settings().flag(SettingKey::CloseCleanTypedSearch)) {
        history_.clear();
        historyChanged_ = true;
    }
    saveChanged();
}

} // namespace tarnel
