/*
 * Declares the frame area's key rows: page sleep, window placement, new-window and close rules,
 * tab looks and click actions, tool bars and mouse gestures. The shared value lists kSequences and
 * kTabClickActions and the bounds below keep the ranged and choice rows in step with the controls
 * that set them. PageSleep rows come first and Mouse rows last. frameRows hands the whole array to
 * the store, which reads each row in the phases it names.
 */
#include "app/settings/SettingRows.h"
#include "base/CommandIds.h"

// The frame: its window, page windows and tabs, bars, mouse.
namespace tarnel::settings::rows {

namespace {

using K = SettingKey;
// Where a new page goes and which page a close activates: at the end, next, previous.
constexpr int kSequences[] = {0, 1, 2};
// The actions a click on a tab may run (TabClickAction, None to Auto Sort Save).
constexpr int kTabClickActions[] = {0, 1, 2, 3, 4, 5, 6, 7};

// Bounds of keys the program reads as counts, seconds or pixels: any value a person could mean is valid
// (the options' spin boxes offer the same range), nonsense such as a negative width is not.
constexpr int kMaxCount = 1'000'000;
// One week is 7 × 24 × 3600 = 604800 seconds. It caps FreezeAfter, DiscardAfter and Interval. The
// defaults 300 and 1800 (five and thirty minutes) sit well inside that cap, and 0 is allowed
// because it means never for the sleep rows.
constexpr int kMaxSeconds = 7 * 24 * 3600;
// Caps MaxTabWidth and MinTabWidth. A negative width is kept out by the lower bound 0 of those
// rows, not by this constant. No row here checks that the minimum stays below the maximum.
constexpr int kMaxPixels = 100'000;

// InitInstance loads kStart rows before the language and the second-instance check. It loads
// kFrame rows just before the frame is made. So KeepOnePage, MaxWins, PageMax, AutoHide and
// FullScreen are known before any window exists, and SkinName, the tab colours and the toolbar
// rows are in place when the frame is built. AutoTab is read in two phases (kLoad | kFrame).
// FilteBlank and BandsBandb0 pass write 0, which sets no write bit. Colour rows accept -1 to
// 0xFFFFFF. NewWindow's firstValues(11) is all of kFirstValues, the longest list firstValues can
// give.
const SettingDef kRows[] = {
    // 0: never. A page hidden this long is frozen (no scripts, no timers), then discarded (reloaded when shown);
    // with a memory limit (MB, 0 none) passed, hidden pages are discarded at once, the longest hidden first.
    ranged(K::SleepFreezeSeconds, "PageSleep", "FreezeAfter", 300, 0, kMaxSeconds, kLate, kOptionsWrite),
    ranged(K::SleepDiscardSeconds, "PageSleep", "DiscardAfter", 1800, 0, kMaxSeconds, kLate, kOptionsWrite),
    ranged(K::SleepMemoryLimitMb, "PageSleep", "MemoryLimit", 0, 0, kMaxCount, kLate, kOptionsWrite),
    flag(K::ConfirmExit, "Settings", "ConfirmExit", true, kLate, kOptionsWrite),
    flag(K::ConfirmExitDowning, "Settings", "ConfirmExitDowning", true, kLate, kOptionsWrite),
    flag(K::AutoHide, "Settings", "AutoHide", false, kStart, kExit),
    flag(K::FullScreen, "Settings", "FullScreen", false, kStart, kExit),
    flag(K::Zoomed, "Settings", "Zoomed", true, kLoad, kExit),
    number(K::Top, "Settings", "top", 50, kLoad, kExit),
    number(K::Left, "Settings", "left", 50, kLoad, kExit),
    number(K::Width, "Settings", "width", 700, kLoad, kExit),
    number(K::Height, "Settings", "height", 500, kLoad, kExit),
    flag(K::ConfirmCloseAll, "Settings", "ConfirmCloseAll", true, kLate, kOptionsWrite),
    flag(K::ConfirmCloseAllKeepCur, "Settings", "ConfirmCloseAllKeepCur", true, kLate, kOptionsWrite),
    flag(K::ConfirmCloseLock, "Settings", "ConfirmCloseLock", true, kLate, kOptionsWrite),
    // the entries of the new-window list
    choice(K::NewWindow, "Settings", "NewWindow", 0, firstValues(11), kLate, kOptionsWrite),
    ranged(K::Interval, "Settings", "Interval", 0, 0, kMaxSeconds, kLoad, kOptionsWrite),
    ranged(K::MaxWins, "Settings", "MaxWins", 100, 0, kMaxCount, kStart, kOptionsWrite),
    choice(K::CloseSequence, "Settings", "CloseSequence", 2, kSequences, kLate, kOptionsWrite),
    flag(K::FavInNewWindow, "Settings", "FavInNewWindow", true, kLate, kOptionsWrite),
    flag(K::HisInNewWindow, "Settings", "HisInNewWindow", true, kLate, kOptionsWrite),
    flag(K::FileInNewWindow, "Settings", "FileInNewWindow", true, kLate, kOptionsWrite),
    flag(K::HomeInNewWindow, "Settings", "HomeInNewWindow", true, kLate, kOptionsWrite),
    flag(K::ActiveFileNew, "Settings", "ActiveFileNew", true, kLate, kOptionsWrite),
    flag(K::KeepOnePage, "Settings", "KeepOnePage", false, kStart, kOptionsWrite),
    flag(K::ActiveNewAddress, "Settings", "ActiveNewAddress", true, kLate, kOptionsWrite),
    number(K::DirectOpenFile, "Settings", "DirectOpenFile", 1, kLate, kSave),
    number(K::OpenInNew, "Settings", "OpenInNew", 1, kLate, kSave),
    flag(K::ActiveNew, "Settings", "ActiveNew", false, kLoad, kSave),
    choice(K::NewSequence, "Settings", "NewSequence", 1, kSequences, kLoad, kSave),
    flag(K::FilteBlank, "Settings", "FilteBlank", false, kLoad, 0),
    flag(K::MultiLineTab, "Settings", "MultiLineTab", true, kFrame, kSave),
    flag(K::AutoTab, "Settings", "AutoTab", true, kLoad | kFrame, kSave),
    choice(K::AllowDBC, "Settings", "AllowDBC", 1, kTabClickActions, kLate, kOptionsWrite),
    choice(K::AllowMC, "Settings", "AllowMC", 4, kTabClickActions, kLate, kOptionsWrite),
    choice(K::AllowRC, "Settings", "AllowRC", 5, kTabClickActions, kLate, kOptionsWrite),
    number(K::LDbClickTabBlank, "Settings", "LDbClickTabBlank", cmd::NewBlankPage, kLate, kOptionsWrite),
    number(K::RDbClickTabBlank, "Settings", "RDbClickTabBlank", cmd::NewCurrentPage, kLate, kOptionsWrite),
    // off, right button, left button
    choice(K::ClickClose, "Settings", "ClickClose", 0, firstValues(3), kLate, kOptionsWrite),
    flag(K::ShowIndex, "Settings", "ShowIndex", true, kLoad, kOptionsWrite),
    flag(K::ShowDot, "Settings", "ShowDot", true, kLoad, kOptionsWrite),
    flag(K::ShowRead, "Settings", "ShowRead", true, kLoad, kOptionsWrite),
    flag(K::ShowFavIcon, "Settings", "ShowFavIcon", true, kLoad, kOptionsWrite),
    ranged(K::TabSize, "Settings", "TabSize", 20, 0, kMaxCount, kLoad, kSave),
    ranged(K::MaxTabWidth, "Settings", "MaxTabWidth", 100, 0, kMaxPixels, kLoad, kSave),
    ranged(K::MinTabWidth, "Settings", "MinTabWidth", 50, 0, kMaxPixels, kLoad, kSave),
    flag(K::ForbidMainTitle, "Settings", "ForbidMainTitle", false, kLate, kOptionsWrite),
    number(K::PageMax, "Settings", "PageMax", 1, kStart, kSave),
    text(K::SkinName, "Settings", "SkinName", "default", kFrame, kSave),
    number(K::SmallToolbar, "Settings", "SmallToolbar", 0, kFrame, kSave),
    number(K::ColorIcon, "Settings", "ColorIcon", 1, kFrame, kSave),
    number(K::DisableBackground, "Settings", "DisableBackground", 0, kFrame, kSave),
    number(K::LockToolbar, "Settings", "LockToolbar", 0, kFrame, kSave),
    number(K::FullScreenShow, "Settings", "FullScreenShow", 588, kFrame, kOptionsWrite),
    number(K::AutoHideShow, "Settings", "AutoHideShow", 588, kFrame, kOptionsWrite),
    number(K::TextLabel, "Settings", "TextLabel", 0, kFrame, kSave),
    // The main tool bar's buttons in order, 0 for a separator.
    text(K::ToolbarButtons, "Toolbar", "Buttons", "32787,32788,32778,32779,32789,32772,32807", kFrame, kSave),
    number(K::ShowToolbarLabel, "Settings", "ShowToolbarLabel", 1, kFrame, kOptionsWrite),
    number(K::ShowAddressBarButton, "Settings", "ShowAddressBarButton", 1, kFrame, kOptionsWrite),
    number(K::ShowSearchBarButton, "Settings", "ShowSearchBarButton", 1, kFrame, kOptionsWrite),
    number(K::ComboShowIcon, "Settings", "ComboShowIcon", 1, kFrame, kOptionsWrite),
    number(K::MenuStyle, "Settings", "MenuStyle", 1, kLate, kOptionsWrite),
    number(K::ExpWidth, "Settings", "ExpWidth", 200, kLoad, kSave),
    text(K::ExpBar, "Settings", "ExpBar", "", kLoad, kSave),
    flag(K::TabPos, "TabStyle", "TabPos", false, kFrame, kOptionsWrite),
    // tabs, flat tabs, flat buttons
    choice(K::TabStyle, "TabStyle", "TabStyle", 1, firstValues(3), kFrame, kOptionsWrite),
    colour(K::UnSelColor, "TabStyle", "UnSelColor", -1, kFrame, kOptionsWrite),
    colour(K::UnSelFontColor, "TabStyle", "UnSelFontColor", -1, kFrame, kOptionsWrite),
    colour(K::SelFontColor, "TabStyle", "SelFontColor", -1, kFrame, kOptionsWrite),
    colour(K::SepColor, "TabStyle", "SepColor", -1, kFrame, kOptionsWrite),
    flag(K::BandsStatus, "Bands", "Status", true, kFrame, kExit),
    number(K::BandsBandb0, "Bands", "bandb0", 1, kFrame, 0),
    flag(K::WheelTab, "Mouse", "WheelTab", true, kLate, kOptionsWrite),
    flag(K::WheelOnTab, "Mouse", "WheelOnTab", false, kLate, kOptionsWrite),
    number(K::LDbClick, "Mouse", "LDbClick", 0, kLate, kOptionsWrite),
    number(K::LButtonDown, "Mouse", "LButtonDown", 0, kLate, kOptionsWrite),
    number(K::MButtonDown, "Mouse", "MButtonDown", 0, kLate, kOptionsWrite),
    number(K::RButtonDown, "Mouse", "RButtonDown", 0, kLate, kOptionsWrite),
    number(K::LeftRight, "Mouse", "LeftRight", 0, kLate, kOptionsWrite),
    number(K::RightLeft, "Mouse", "RightLeft", 0, kLate, kOptionsWrite),
    number(K::ShowGesture, "Mouse", "ShowGesture", 1, kLate, kOptionsWrite),
    number(K::ImgUp, "Mouse", "ImgUp", 6, kLate, kOptionsWrite),
    number(K::ImgDown, "Mouse", "ImgDown", 1, kLate, kOptionsWrite),
    number(K::ImgLeft, "Mouse", "ImgLeft", 3, kLate, kOptionsWrite),
    number(K::ImgRight, "Mouse", "ImgRight", 1, kLate, kOptionsWrite),
    number(K::TextUp, "Mouse", "TextUp", 7, kLate, kOptionsWrite),
    number(K::TextDown, "Mouse", "TextDown", 9, kLate, kOptionsWrite),
    number(K::TextLeft, "Mouse", "TextLeft", 2, kLate, kOptionsWrite),
    number(K::TextRight, "Mouse", "TextRight", 3, kLate, kOptionsWrite),
    number(K::LinkUp, "Mouse", "LinkUp", 9, kLate, kOptionsWrite),
    number(K::LinkDown, "Mouse", "LinkDown", 3, kLate, kOptionsWrite),
    number(K::LinkLeft, "Mouse", "LinkLeft", 2, kLate, kOptionsWrite),
    number(K::LinkRight, "Mouse", "LinkRight", 3, kLate, kOptionsWrite),
    number(K::SimuDragLink, "Mouse", "SimuDragLink", 1, kLate, kOptionsWrite),
    number(K::RMouseDrag, "Mouse", "RMouseDrag", 0, kLate, kSave),
    number(K::RMouseGesture, "Mouse", "RMouseGesture", 1, kLate, kSave),
};

} // namespace

// Returns the array converted to a span of its full length. Adding a row above changes the span's
// size without any other edit here.
std::span<const SettingDef> frameRows() {
    // kRows has static storage, so the returned span never dangles, however long the store keeps
    // it.
    return kRows;
}

} // namespace tarnel::settings::rows
