/*
 * Turns page facts and settings into what a tab shows and what mouse gestures and drops on the tab
 * bar do: titles cut at UTF-8 boundaries, numbered and elided text, the tab icon, the actions and
 * commands behind clicks, and the target of dropped text. TabIconPress follows one close press on
 * a tab's icon: press records button, tab and icon, move swaps between the pressed and saved icon
 * as the pointer crosses the icon, and release says whether to close, which icon to put back and
 * whether to show the tab menu. Overloads taking SettingsStore read their keys and forward to the
 * parameter forms.
 */
#include "frame/TabRules.h"

#include "app/SettingsStore.h"
#include "base/Ascii.h"
#include "base/CommandIds.h"
#include "base/UrlUtil.h"
#include "lang/StringIds.h"

#include <algorithm>
#include <array>

namespace tarnel {

namespace {

bool isContinuationByte(char c) {
    // Bytes of the form 10xxxxxx continue a multi-byte character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text.size();
    // A UTF-8 character is at most 4 bytes, so a boundary lies within 3 steps back; further back the text
    // is not UTF-8 and the plain byte cut is as good as any.
    std::size_t n = maxBytes;
    // Here maxBytes is below size, so text[n] is in range. With a two-byte character at bytes 4
    // and 5 and maxBytes 5, text[5] continues it, n steps back to 4 and the cut falls before the
    // character.
    for (int step = 0; step < 3 && n > 0 && isContinuationByte(text[n]); ++step)
        --n;
    return isContinuationByte(text[n]) ? maxBytes : n;
}

TabText MakeTabText(std::string_view title, int tabSize) {
    // TabSize is clamped to 0 through kMaxTabTextBytes; the result holds both the cut text and the
    // whole title.
    const auto limit = static_cast<std::size_t>(std::clamp(tabSize, 0, kMaxTabTextBytes));
    return TabText{std::string(title.substr(0, Utf8CutLength(title, limit))), std::string(title)};
}

TabText MakeTabText(std::string_view title, const SettingsStore& settings) {
    return MakeTabText(title, settings.integer(SettingKey::TabSize));
}

std::string NumberedTabTitle(std::string_view title, int zeroBasedIndex, bool showIndex) {
    // An empty title shows url::kAboutBlank.
    const std::string_view shown = title.empty() ? url::kAboutBlank : title;
    if (!showIndex)
        return std::string(shown);
    // Index 0 and "News" give "1-News".
    return std::to_string(zeroBasedIndex + 1) + "-" + std::string(shown);
}

std::string ElideTabText(std::string_view text, int availablePixels, bool showDot, const TextWidthFn& width) {
    // The cut to kMaxDrawnTabTextBytes applies whether or not dots are shown.
    const std::string_view drawn =
        text.substr(0, Utf8CutLength(text, static_cast<std::size_t>(kMaxDrawnTabTextBytes)));
    if (!showDot || width(drawn) <= availablePixels)
        return std::string(drawn);
    static constexpr std::string_view kDots = "...";
    // Walk back one character at a time until the prefix and the dots fit.
    std::size_t n = drawn.size();
    while (n > 0) {
        // Cutting at n - 1 moves back to a boundary, so each pass drops at least one whole
        // character; if no prefix fits, the dots alone are returned.
        n = Utf8CutLength(drawn, n - 1);
        std::string candidate = std::string(drawn.substr(0, n)) + std::string(kDots);
        if (width(candidate) <= availablePixels)
            return candidate;
    }
    return std::string(kDots);
}

std::optional<int> ChooseTabImage(int requested, int stateIcon, bool showRead, bool showFavIcon,
                                  const SiteIconLookup& siteIcon) {
    int icon = requested;
    // "Read" replaces the plain icon before the comparison, so an unchanged icon returns nothing.
    if (showRead && icon == tabicon::kPlain)
        icon = tabicon::kRead;
    if (icon == stateIcon)
        return std::nullopt;
    if (showFavIcon && icon == tabicon::kPlain) {
        // A site icon already on the tab stays; a lookup result is used only when it is itself a
        // site icon.
        if (stateIcon >= tabicon::kFirstSiteIcon)
            return std::nullopt;
        const int site = siteIcon ? siteIcon() : tabicon::kPlain;
        if (site >= tabicon::kFirstSiteIcon)
            icon = site;
    }
    return icon;
}

const std::vector<int>& TabClickActionTextIds() {
    static const std::vector<int> ids = {
        str::kTabActionNone,     str::kTabActionClose, str::kTabActionSaveAs,  str::kTabActionSaveHtml,
        str::kTabActionAutoSave, str::kTabActionLock,  str::kTabActionRefresh, str::kTabActionSortSave};
    return ids;
}

TabClickAction TabClickActionFromSetting(int value) {
    // Unknown stored values act as None, so they do nothing.
    if (value < 0 || value > static_cast<int>(TabClickAction::AutoSortSave))
        return TabClickAction::None;
    return static_cast<TabClickAction>(value);
}

// Only the save actions have a command here; AutoSortSave shares AutoSave's, and the rest give 0.
int TabClickCommand(TabClickAction action) {
    switch (action) {
    case TabClickAction::SaveAs:
        return cmd::SaveAs;
    case TabClickAction::SaveHtml:
        return cmd::SaveHtml;
    case TabClickAction::AutoSave:
    case TabClickAction::AutoSortSave:
        return cmd::AutoSave;
    case TabClickAction::None:
    case TabClickAction::Close:
    case TabClickAction::ToggleLock:
    case TabClickAction::Refresh:
        break;
    }
    return 0;
}

TabClickAction ActionForTabClick(TabMouseEvent event, bool protectedInactive, int allowDbc, int allowMc,
                                 int allowRc) {
    // A protected page that is not active ignores every click action.
    if (protectedInactive)
        return TabClickAction::None;
    switch (event) {
    case TabMouseEvent::LeftDoubleClick:
        return TabClickActionFromSetting(allowDbc);
    case TabMouseEvent::MiddleDown:
        return TabClickActionFromSetting(allowMc);
    case TabMouseEvent::CtrlRightUp:
        return TabClickActionFromSetting(allowRc);
    }
    return TabClickAction::None;
}

TabClickAction ActionForTabClick(TabMouseEvent event, bool protectedInactive, const SettingsStore& settings) {
    return ActionForTabClick(event, protectedInactive, settings.integer(SettingKey::AllowDBC),
                             settings.integer(SettingKey::AllowMC), settings.integer(SettingKey::AllowRC));
}

int BlankBarDoubleClickCommand(bool leftButton, const SettingsStore& settings) {
    return settings.integer(leftButton ? SettingKey::LDbClickTabBlank : SettingKey::RDbClickTabBlank);
}

std::optional<int> TabWheelCommand(int delta, bool wheelOnTab) {
    if (!wheelOnTab)
        return std::nullopt;
    // Wheel up (positive delta) goes to the previous page.
    return delta > 0 ? cmd::PreviousPage : cmd::NextPage;
}

bool TabIconPress::press(TabMouseButton button, int clickClose, int index, int xInTab, bool protectedInactive,
                         int currentIcon) {
    // Each press first clears the last one, so a refused press leaves nothing active.
    active_ = false;
    const bool rightButtonCloses = clickClose == 1 && button == TabMouseButton::Right;
    const bool leftButtonCloses = clickClose == 2 && button == TabMouseButton::Left;
    // ClickClose 1 takes the right button, 2 the left; the press must fall within the 20-pixel
    // icon and not on a protected inactive page.
    if (!(rightButtonCloses || leftButtonCloses) || index < 0 || xInTab < 0 || xInTab >= kTabIconHitWidth ||
        protectedInactive)
        return false;
    active_ = true;
    button_ = button;
    index_ = index;
    savedIcon_ = currentIcon;
    onIcon_ = true;
    return true;
}

std::optional<int> TabIconPress::move(bool onIcon) {
    // Only a crossing of the icon's edge gives an icon to draw.
    if (!active_ || onIcon == onIcon_)
        return std::nullopt;
    onIcon_ = onIcon;
    return onIcon ? tabicon::kPressed : savedIcon_;
}

TabIconPress::Release TabIconPress::release(TabMouseButton button, bool onIcon) {
    Release out;
    // A release of another button is ignored and the press stays active.
    if (!active_ || button != button_)
        return out;
    active_ = false;
    out.wasPressed = true;
    out.index = index_;
    out.closePage = onIcon;
    // The pressed icon is still up unless the pointer already left and took it down.
    if (onIcon || onIcon_)
        out.restoreIcon = savedIcon_;
    // A right release off the icon shows the tab menu instead of closing.
    out.showTabMenu = button == TabMouseButton::Right && !onIcon;
    return out;
}

bool TabIconPress::capturesMouse(int style, TabMouseButton button) {
    // Flat buttons track a left press without capturing the mouse.
    return !(style == kTabStyleButtons && button == TabMouseButton::Left);
}

std::string ParsedUrlScheme(std::string_view text) {
    return url::loadedScheme(text);
}

bool IsRefusedDropText(std::string_view text) {
    return url::isRefusedDropText(text);
}

TabDropDecision DecideTabDrop(const std::optional<std::string>& plainText, std::optional<int> tabUnderPoint,
                              bool useAlias, const AliasLookup& alias) {
    TabDropDecision out;
    // Missing or refused text leaves the default decision.
    if (!plainText || IsRefusedDropText(*plainText))
        return out;
    // The page is given the text as checked, so the loader has nothing left to trim.
    out.url = url::trimForLoad(*plainText);
    // Text that trims to nothing opens nothing.
    if (out.url.empty())
        return out;
    // An alias replaces the address only when the lookup finds one.
    if (useAlias && alias) {
        if (std::optional<std::string> target = alias(out.url))
            out.url = std::move(*target);
    }
    // Over a tab the text navigates that tab; elsewhere it opens a page.
    if (tabUnderPoint) {
        out.outcome = TabDropOutcome::NavigateTab;
        out.tabIndex = *tabUnderPoint;
    } else {
        out.outcome = TabDropOutcome::OpenPage;
    }
    return out;
}

} // namespace tarnel
