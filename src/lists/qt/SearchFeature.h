#pragma once
#include "app/SettingKey.h"
#include "frame/PageObserver.h"
#include "frame/qt/Feature.h"
#include "lists/KeywordHistory.h"
#include "lists/PageFindState.h"
#include "lists/SearchEngineList.h"
#include "lists/SearchRequest.h"
#include "lists/qt/CleanProp.h"

#include <QObject>
#include <QString>
#include <functional>
#include <unordered_map>

class QMenu;

namespace tarnel {

class CChildFrame;
class FindBar;
class FrameServices;
class SearchBar;

// Searching: the engines of "SearchEngine.ini" and their menu, the search bar, the keyword history
// (section "SearchKey"), the search command 61212 and its variants, and finding and highlighting a keyword
// in the active page through the find bar under the pages.
class SearchFeature : public QObject, public Feature, public PageObserver {
    Q_OBJECT
  public:
    explicit SearchFeature(FrameServices& frame);
    ~SearchFeature() override;

    // --- Feature
    void bindCommands(CommandDispatcher& commands) override;
    void lateInit() override;
    void optionsApplied() override;
    void fillMenu(MenuKind kind, QMenu* menu) override;
    void addOptionsPages(OptionsDialog& dialog) override;
    void saveChanged() override;
    void exitStep(ExitStep step) override;

    // --- PageObserver
    void pageClosed(const PageRecord& page) override;
    void pageActivated(PageId page) override;
    void pageNavigated(PageId page) override;

    const SearchEngineList& engines() const { return engines_; }
    // The engines as the dialog left them: kept, shown and written to "SearchEngine.ini".
    void setEngines(std::vector<SearchEngine> engines);
    // The typed addresses the options page "清除" shows beside the keywords (kept by the address box).
    void setTypedAddresses(CCleanProp::List typed) { typed_ = std::move(typed); }

  private:
    void loadEngines();
    void showEngines();
    void fillEngineMenu();
    void refreshHistory();

    void textDropped(const QString& text, int id, Qt::KeyboardModifiers keys);
    // The search command 61212 with the keys held now.
    void searchCommand(Qt::KeyboardModifiers keys);
    // Engine i's command, or every ticked engine for nullopt.
    void runSearch(std::optional<size_t> engine, Qt::KeyboardModifiers keys);
    void engineCommand(int id);
    // The keyword by the request's source, trimmed, remembered in the history.
    QString readKeyword();
    void remember(const QString& keyword);
    void findInPage(const QString& keyword, bool backwards);
    void highlightInPage(const QString& keyword);
    // The find bar's own text: a step, or (edited) a new find from the first occurrence.
    void findBarStep(bool backwards, bool restart);
    void findBarHighlight(bool on);
    void findBarClosed();
    // The active page's selection, trimmed, into the search box; then learns whether there was one.
    void withSelection(std::function<void(bool found)> then);
    void toggleSetting(SettingKey key);
    FindOptions options() const;
    void showCount(PageId page, int index, int count);
    void focusPageFromBox();
    Qt::KeyboardModifiers heldKeys() const;
    bool hasPage() const;

    FrameServices& frame_;
    CCleanProp::List typed_;
    SearchBar* bar_;
    FindBar* findBar_;
    QMenu* searchMenu_ = nullptr;
    SearchEngineList engines_;
    KeywordHistory history_;
    bool historyChanged_ = false;
    SearchRequest request_;
    std::unordered_map<PageId, PageFindState> states_;
};

} // namespace tarnel
