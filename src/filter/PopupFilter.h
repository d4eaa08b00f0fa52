#pragma once
#include "app/SettingKey.h"
#include "filter/PatternList.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnel {

class SettingsStore;

// What the popup filter needs from the windows around it.
class PopupFilterUi {
  public:
    struct ConfirmAnswer {
        std::string text;       // the edited address
        bool addToList = false; // "添加到弹出窗口过滤列表"
        bool dontAskAgain = false;
    };
    virtual ~PopupFilterUi() = default;
    // Plays the blocking sound when its file exists; never waits for it.
    virtual void playBlockSound() = 0;
    // The confirmation dialog; nothing when the user cancelled it.
    virtual std::optional<ConfirmAnswer> askBlockPopup(const std::string& url) = 0;
    // A line for the collector's output panel.
    virtual void collectorLine(int type, const std::string& text) = 0;
    // Writes one setting to the profile now.
    virtual void writeSettingNow(SettingKey key) = 0;
};

// The main frame's popup filter: the popup list and its exceptions, the confirmation, the log and the
// counters, and the dialog filter's judgement.
class PopupFilter {
  public:
    PopupFilter(SettingsStore& settings, PopupFilterUi& ui);

    PatternList& popupList() { return popup_; }
    PatternList& exceptionList() { return exceptions_; }
    const PatternList& popupList() const { return popup_; }
    const PatternList& exceptionList() const { return exceptions_; }

    // In the popup list and not excepted; never while Ctrl is held.
    bool isListed(const std::string& url, bool ctrlHeld) const;
    bool isExcepted(const std::string& url) const;
    // True blocks. Asks only when ask is set, the address is not listed already, confirmations are on and
    // the address is not about:blank.
    bool confirmBlock(const std::string& url, bool ask);
    // kind 0 automatic, 2 listed, 3 dialog.
    void logBlock(const std::string& url, int kind);

    // Appends unless already present (exact); true when it was added. The lists are written with the next
    // settings save, so nothing added here is lost at exit.
    bool addToPopupList(const std::string& text);
    bool listsChanged() const { return listsChanged_; }
    void clearListsChanged() { listsChanged_ = false; }
    void markListsChanged() { listsChanged_ = true; }

    int filteredCount() const { return filtered_; }
    void resetFilteredCount() { filtered_ = 0; }
    int blockedDialogs() const { return blockedDialogs_; }
    // The main window lost activation: one blocked dialog is accounted for.
    void onDeactivated();

    // The dialog filter for a script dialog or a window opened as a dialog. url is the dialog's address (the
    // page's, for a script dialog); secondsSinceAction the age of the active page's last click or Enter.
    // True when the dialog is blocked; the caller answers it empty.
    bool filterDialog(const std::string& url, std::optional<double> secondsSinceAction, bool ctrlHeld);

  private:
    SettingsStore& settings_;
    PopupFilterUi& ui_;
    PatternList popup_;
    PatternList exceptions_;
    bool listsChanged_ = false;
    int filtered_ = 0;
    int blockedDialogs_ = 0;
};

// The all-filters switch: with any of the popup, URL, dialog and floating-advertisement filters on, they are
// remembered in "EnableFilter" and all switched off; with all off, the remembered ones come back on.
// Returns true when the floating-advertisement filter is on afterwards.
bool ToggleAllFilters(SettingsStore& settings);
bool AnyFilterOn(const SettingsStore& settings);

} // namespace tarnel
