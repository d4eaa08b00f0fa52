#include "app/settings/SettingRows.h"

// The page view: opening, scrolling, refreshing, text, saving pages, proxies.
namespace tarnel::settings::rows {

namespace {

using K = SettingKey;
// A new blank page takes the clipboard: never, when it holds a link, always.
constexpr int kMonitorClip[] = {0, 1, 2};
// The scroll speed commands: slow, medium, fast.
constexpr int kScrollSpeeds[] = {1, 2, 3};
// Automatic scrolling by line (0) or by a whole, half or quarter page (the divisor).
constexpr int kScrollPortions[] = {0, 1, 2, 4};

const SettingDef kRows[] = {
    flag(K::LinkInNewWindow, "Settings", "LinkInNewWindow", false, kLate, kOptionsWrite | kSave),
    flag(K::ConfirmUnsafePage, "Settings", "ConfirmUnsafePage", true, kStart, kOptionsWrite),
    // A page opened from a local file may read other local files only when the user allows it.
    flag(K::LocalPagesReadFiles, "Safety", "LocalPagesReadFiles", false, kStart, kOptionsWrite),
    flag(K::OpenFolderOut, "Settings", "OpenFolderOut", true, kLoad, kOptionsWrite),
    choice(K::BlankMonitorClip, "Settings", "BlankMonitorClip", 1, kMonitorClip, kLate, kOptionsWrite),
    flag(K::UseTargetFrameName, "Settings", "UseTargetFrameName", true, kStart, kOptionsWrite),
    flag(K::AutoRefreshActive, "Settings", "AutoRefreshActive", true, kLate, kSave),
    text(K::DefaultWebProxy, "Settings", "DefaultWebProxy", "", kLoad, kSave),
    flag(K::DisScrollText, "Settings", "DisScrollText", false, kLoad, kSave),
    flag(K::AutoScrollAfterDL, "Settings", "AutoScrollAfterDL", false, kLoad, kSave),
    flag(K::UseAutoScroll, "Settings", "UseAutoScroll", false, kLoad, kSave),
    choice(K::SrSpeed, "Settings", "SrSpeed", 1, kScrollSpeeds, kLoad, kSave),
    choice(K::AutoScrollPage, "Settings", "AutoScrollPage", 0, kScrollPortions, kLoad, kSave),
    number(K::SpeedSeed, "Settings", "SpeedSeed", 100, kLoad, 0),
    // seconds, as the refresh interval question allows
    ranged(K::AutoRefresh, "Settings", "AutoRefresh", 60, 1, 24 * 3600, kLoad, kSave),
    flag(K::LockHomepage, "Settings", "LockHomepage", false, kLoad, kSave),
    flag(K::MouseCtrlSpeed, "Settings", "MouseCtrlSpeed", false, kLoad, kSave),
    number(K::DefaultCharSet, "Settings", "DefaultCharSet", 0, kLate, kSave),
    // the five text sizes, largest first
    ranged(K::DefFontSize, "Settings", "DefFontSize", 2, 0, 4, kLoad, kSave),
    text(K::BGColor, "Settings", "BGColor", "#FFFFFF", kLoad, kSave),
    flag(K::AutoSetBG, "Settings", "AutoSetBG", false, kLoad, kSave),
    flag(K::ReloadUnShownImage, "Settings", "ReloadUnShownImage", true, kLoad, kOptionsWrite),
    number(K::GoProxyMenu, "Settings", "GoProxyMenu", 1, kLate, kOptionsWrite),
    number(K::EnableProxy, "Settings", "EnableProxy", 0, kLoad, kExit),
    text(K::CurrentProxy, "Settings", "CurrentProxy", "", kLoad, kSave),
    text(K::CurrentProxyName, "Settings", "CurrentProxyName", "", kLoad, kSave),
    text(K::ProxyByPass, "Settings", "ProxyByPass", "<local>", kLoad, kSave),
    flag(K::AutoRunExternal, "Settings", "AutoRunExternal", false, kStart, kSave),
    choice(K::AutoSave, "Settings", "AutoSave", 2, firstValues(6), kLate, kOptionsWrite),
    number(K::CateWithSite, "Settings", "CateWithSite", 1, kLate, kOptionsWrite),
    number(K::ImgCateWithSite, "Settings", "ImgCateWithSite", 1, kLate, kOptionsWrite),
    number(K::NameByTitle, "Settings", "NameByTitle", 1, kLate, kOptionsWrite),
    number(K::SavePageByDate, "Settings", "SavePageByDate", 0, kLate, kOptionsWrite),
    text(K::SortSaveFolder, "Settings", "SortSaveFolder", "", kLate, kSave),
    number(K::ShowSortSaveDlg, "Settings", "ShowSortSaveDlg", 1, kLate, kSave),
    text(K::StatusDispFormat, "Settings", "StatusDispFormat", "L_J_D:E:F", kLate, kOptionsWrite),
    choice(K::FtpOpenType, "FtpOpen", "FtpOpenType", 1, firstValues(3), kLate, kOptionsWrite),
    path(K::FtpExePath, "FtpOpen", "FtpExePath", "", kLate, kOptionsWrite),
};

} // namespace

std::span<const SettingDef> viewRows() {
    return kRows;
}

} // namespace tarnel::settings::rows
