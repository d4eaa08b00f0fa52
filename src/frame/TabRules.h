#pragma once
#include "base/TabIcon.h"
#include "frame/TabLayout.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class SettingsStore;

// ---- Tab text -----------------------------------------------------------------------------------------

// The tab control keeps at most this many bytes of a tab's text.
inline constexpr int kMaxTabTextBytes = 255;
// Only this many bytes of a tab's text are ever drawn.
inline constexpr int kMaxDrawnTabTextBytes = 99;

// The longest prefix of `text` that is at most `maxBytes` bytes and ends on a UTF-8 character boundary.
// Cutting inside a multi-byte character would leave a broken character on the tab.
std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes);

struct TabText {
    std::string text;    // what the tab shows
    std::string toolTip; // always the full title
};

// The text of a tab for a title: at most "TabSize" bytes (and never more than the control holds), cut at a
// character boundary. A negative size counts as 0.
TabText MakeTabText(std::string_view title, int tabSize);
TabText MakeTabText(std::string_view title, const SettingsStore& settings);

// The title a tab is renumbered to: an empty title reads "about:blank"; with "ShowIndex" the one-based
// position comes first as "%d-%s".
std::string NumberedTabTitle(std::string_view title, int zeroBasedIndex, bool showIndex);

// Width of a text in pixels, supplied by whoever draws (the font lives there).
using TextWidthFn = std::function<int(std::string_view)>;

// The text drawn in a tab when only `availablePixels` are free: at most the first 99 bytes; when it does not
// fit, "..." is appended to the longest prefix that fits with it ("ShowDot" on), or the text is left for the
// painter to clip ("ShowDot" off).
std::string ElideTabText(std::string_view text, int availablePixels, bool showDot, const TextWidthFn& width);

// ---- Icons --------------------------------------------------------------------------------------------

// Looks up the image index of the page's site icon (only asked when needed: it may be slow).
using SiteIconLookup = std::function<int()>;

// The icon a tab gets when `requested` is set on a page whose view last showed `stateIcon`. Nothing when
// the tab keeps what it shows. The result becomes the view's new state icon.
std::optional<int> ChooseTabImage(int requested, int stateIcon, bool showRead, bool showFavIcon,
                                  const SiteIconLookup& siteIcon);

// ---- Clicks -------------------------------------------------------------------------------------------

// "AllowDBC", "AllowMC", "AllowRC": the value is the index in this list.
enum class TabClickAction { None, Close, SaveAs, SaveHtml, AutoSave, ToggleLock, Refresh, AutoSortSave };

// The string ids of the options page's list texts, in value order.
const std::vector<int>& TabClickActionTextIds();

TabClickAction TabClickActionFromSetting(int value);

// The command an action sends to its page; 0 for actions the frame runs itself (close, lock, refresh,
// none). "Auto Sort Save" also sets the page's sort-save request first.
int TabClickCommand(TabClickAction action);

enum class TabMouseEvent { LeftDoubleClick, MiddleDown, CtrlRightUp };

// The action a click on a tab runs. A protected page that is not the active one runs none.
TabClickAction ActionForTabClick(TabMouseEvent event, bool protectedInactive, int allowDbc, int allowMc,
                                 int allowRc);
TabClickAction ActionForTabClick(TabMouseEvent event, bool protectedInactive, const SettingsStore& settings);

// A double click on the bar outside every tab runs "LDbClickTabBlank" or "RDbClickTabBlank".
int BlankBarDoubleClickCommand(bool leftButton, const SettingsStore& settings);

// The wheel over the bar with "WheelOnTab": away from the user the previous page, else the next.
std::optional<int> TabWheelCommand(int delta, bool wheelOnTab);

// ---- Closing by the icon ------------------------------------------------------------------------------

enum class TabMouseButton { Left, Right, Middle };

// The icon-press state: a press on a tab's icon with the button "ClickClose" names (1 right, 2 left) shows
// the pressed icon while the pointer stays on the icon, and closes the page when released there.
class TabIconPress {
  public:
    // Starts a press when the button and place are right; returns whether it did. Any earlier press ends.
    bool press(TabMouseButton button, int clickClose, int index, int xInTab, bool protectedInactive,
               int currentIcon);

    // The pointer moved with the button held: the icon to show now, when it changes.
    std::optional<int> move(bool onIcon);

    struct Release {
        bool wasPressed = false;
        int index = -1;
        bool closePage = false;
        bool showTabMenu = false; // a right press released away from the icon still opens the menu
        std::optional<int> restoreIcon;
    };
    Release release(TabMouseButton button, bool onIcon);

    bool active() const { return active_; }
    int index() const { return index_; }
    // The bar takes the mouse during a press, except flat buttons with the left button (they track it).
    static bool capturesMouse(int style, TabMouseButton button);

  private:
    bool active_ = false;
    TabMouseButton button_ = TabMouseButton::Left;
    int index_ = -1;
    int savedIcon_ = tabicon::kPlain;
    bool onIcon_ = false;
};

// ---- Dropping text on the bar -------------------------------------------------------------------------

// The scheme of a text read the way the loader reads it: white space and control characters at the ends
// dropped (Unicode spaces too), tabs and line breaks inside removed, lower case. Empty when the text has no scheme.
std::string ParsedUrlScheme(std::string_view text);

// Texts whose scheme would run script or leave the browser: never opened from a drop.
bool IsRefusedDropText(std::string_view text);

enum class TabDropOutcome { Refused, NavigateTab, OpenPage };

struct TabDropDecision {
    TabDropOutcome outcome = TabDropOutcome::Refused;
    std::string url;
    int tabIndex = -1; // for NavigateTab
};

// Alias name to URL; nothing when the text is no alias.
using AliasLookup = std::function<std::optional<std::string>(std::string_view)>;

// What a drop of plain text does: refused without text or with a refused scheme; alias names replaced by
// their URL ("UseAlias"); the tab under the point navigates, or an idle or new page opens it.
TabDropDecision DecideTabDrop(const std::optional<std::string>& plainText, std::optional<int> tabUnderPoint,
                              bool useAlias, const AliasLookup& alias);

} // namespace tarnel
