/*
 * Decides whether popups and script dialogs are blocked, using a popup list, an exception list and
 * SettingsStore flags, and reports through PopupFilterUi. confirmBlock may ask the user and extend
 * the popup list. logBlock counts and logs each block. listsChanged_ marks the lists for the next
 * save. ToggleAllFilters stores the enabled filters as bits in one setting, so the following call
 * restores them.
 */
#include "filter/PopupFilter.h"

#include "app/SettingsStore.h"
#include "base/UrlUtil.h"
#include "filter/PatternList.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"

namespace tarnel {

namespace {
// This table is indexed by logBlock's kind. Slot 1 is never read because logBlock maps kind 1 to
// 0.
constexpr int kLogPrefix[] = {str::kLogPopupFilter, 0, str::kLogUserFilter, str::kLogDialogFilter};
constexpr int kCollectorPopupLine = 11;
} // namespace

PopupFilter::PopupFilter(SettingsStore& settings, PopupFilterUi& ui) : settings_(settings), ui_(ui) {}

bool PopupFilter::isListed(const std::string& url, bool ctrlHeld) const {
    return !ctrlHeld && popup_.matchesPopupList(url) && !exceptions_.matchesPopupList(url);
}

bool PopupFilter::isExcepted(const std::string& url) const {
    return exceptions_.matchesPopupList(url);
}

bool PopupFilter::confirmBlock(const std::string& url, bool ask) {
    if (settings_.flag(SettingKey::PlayPopupFilterSound))
        ui_.playBlockSound();
    // Plain blocks and already listed addresses are blocked without asking. The sound above plays
    // even if the user then cancels.
    if (!ask || popup_.matchesPopupList(url))
        return true;
    if (settings_.flag(SettingKey::NotConfirmPopupFilter) || url == url::kAboutBlank)
        return true;
    std::optional<PopupFilterUi::ConfirmAnswer> answer = ui_.askBlockPopup(url);
    // Cancelling the dialog lets the window through.
    if (!answer)
        return false;
    // Adds the edited text rather than url. An empty text adds nothing.
    if (answer->addToList)
        addToPopupList(answer->text);
    // The profile is written only when the answer changes the setting.
    if (answer->dontAskAgain != settings_.flag(SettingKey::NotConfirmPopupFilter)) {
        settings_.set(SettingKey::NotConfirmPopupFilter, answer->dontAskAgain ? 1 : 0);
        ui_.writeSettingNow(SettingKey::NotConfirmPopupFilter);
    }
    return true;
}

void PopupFilter::logBlock(const std::string& url, int kind) {
    ++filtered_;
    if (kind < 0 || kind > 3 || kind == 1)
        kind = 0;
    ui_.collectorLine(kCollectorPopupLine, LoadLangString(kLogPrefix[kind]) + url);
}

bool PopupFilter::addToPopupList(const std::string& text) {
    if (text.empty() || !popup_.appendUnique(text))
        return false;
    listsChanged_ = true;
    return true;
}

void PopupFilter::onDeactivated() {
    if (settings_.flag(SettingKey::UseDialogFilter) && blockedDialogs_ > 0)
        --blockedDialogs_;
}

bool PopupFilter::filterDialog(const std::string& url, std::optional<double> secondsSinceAction,
                               bool ctrlHeld) {
    if (!settings_.flag(SettingKey::UseDialogFilter) || ctrlHeld)
        return false;
    if (isExcepted(url))
        return false;
    // Compares the last four characters case-sensitively. An address shorter than four characters
    // gives an empty tail and goes on to the next check.
    const std::string tail = url.size() >= 4 ? url.substr(url.size() - 4) : std::string();
    if (tail == ".xsl" || tail == ".htc")
        return false;
    // With a bound of 1.2, a dialog 0.5 s after a click passes unjudged. A negative age, or no
    // recorded action, is still judged.
    if (settings_.flag(SettingKey::NotFilterClickDialog) && secondsSinceAction && *secondsSinceAction >= 0 &&
        *secondsSinceAction < settings_.popupBoundSeconds())
        return false;
    if (!confirmBlock(url, true))
        return false;
    logBlock(url, 3);
    ++blockedDialogs_;
    return true;
}

bool AnyFilterOn(const SettingsStore& s) {
    return s.flag(SettingKey::KillPop) || s.flag(SettingKey::UseUrlFilter) ||
           s.flag(SettingKey::UseDialogFilter) || s.flag(SettingKey::UseFlyingFilter);
}

bool ToggleAllFilters(SettingsStore& s) {
    struct Bit {
        SettingKey key;
        int value;
    };
    // Example: with the popup and dialog filters on, 1|4 = 5 is stored and all four filters go
    // off. The next call finds them all off and turns exactly those two back on. A stored 0 leaves
    // everything off.
    static constexpr Bit kBits[] = {{SettingKey::KillPop, 1},
                                    {SettingKey::UseUrlFilter, 2},
                                    {SettingKey::UseDialogFilter, 4},
                                    {SettingKey::UseFlyingFilter, 8}};
    if (AnyFilterOn(s)) {
        int remembered = 0;
        for (const Bit& b : kBits)
            if (s.flag(b.key))
                remembered |= b.value;
        s.set(SettingKey::EnableFilter, remembered);
        for (const Bit& b : kBits)
            s.set(b.key, 0);
    } else {
        int remembered = s.integer(SettingKey::EnableFilter);
        for (const Bit& b : kBits)
            s.set(b.key, (remembered & b.value) ? 1 : 0);
    }
    return s.flag(SettingKey::UseFlyingFilter);
}

} // namespace tarnel
