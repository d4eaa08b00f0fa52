#pragma once
#include "frame/qt/Feature.h"
#include "lists/AliasTable.h"
#include "lists/GoCommand.h"
#include "lists/TypedUrlHistory.h"

#include <QObject>
#include <QStringList>

class QComboBox;
class QDropEvent;
class QWidget;

namespace tarnel {

class CTarnelApp;
class FrameServices;

// The address box: the typed history it offers, and what Enter does with the text (aliases, engine
// keywords, completion, outside hand-off), carried out by the frame.
class AddressInput : public QObject, public Feature {
    Q_OBJECT
  public:
    // Takes over the frame's address box.
    explicit AddressInput(FrameServices& frame);

    // --- Feature
    void bindCommands(CommandDispatcher& commands) override;
    void lateInit() override { load(); }
    void exitStep(ExitStep step) override;

    // Aliases, engines, affixes and the typed history; run once the late settings are read.
    void load();
    // The history goes back to the registry (at exit).
    void save();
    const TypedUrlHistory& history() const { return history_; }
    // The options page's edited list: kept, stored and shown in the box.
    void replaceHistory(const std::vector<std::string>& addresses);
    const AliasTable& aliases() const { return aliases_; }

  signals:
    // Open url in the active page, or a new page window when newWindow.
    void openRequested(const QString& url, bool newWindow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void go();
    // An entry chosen from the drop-down list.
    void pick(int index);
    bool handleKey(int key);
    // A text dropped on the box: opened, searched for or highlighted by the keys held.
    bool dropped(QDropEvent* drop);
    bool listOpen() const;
    // The active page's address, empty without one.
    QString pageUrl() const;
    void focusPage();
    void saveAliases();
    void assignTabAlias();
    // Asks for an alias of url (name and url proposed) and stores it.
    void assignAlias(const QString& name, const QString& url);
    void runOutside(const OutsideDecision& d);
    void refreshList();
    // The engines' names and first templates from "SearchEngine.ini".
    void loadEngines();
    GoContext context() const;

    FrameServices& frame_;
    CTarnelApp& app_;
    // The list's own choice (a click or Enter in it), not Enter in the box matching an entry.
    bool picking_ = false;
    QComboBox* box_;
    QWidget* dialogParent_;
    AliasTable aliases_;
    TypedUrlHistory history_;
    std::vector<SearchEngineKeyword> engines_;
    CompletionAffixes affixes_;
    std::string firstEngine_;
};

} // namespace tarnel
