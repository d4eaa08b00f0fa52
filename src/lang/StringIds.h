#pragma once

// Named string-table ids (BuiltinStrings.cpp holds the texts, a language file may replace any of them).
// The texts the program's own windows show from 62000 on: a block no menu command id and no older string
// uses, since command ids are looked up as strings too.
namespace tarnel::str {

enum StringId : int {
    // Older texts that code names.
    kEmpty = 116,
    kAskCloseAll = 132,
    kAskQuit = 133,
    kRunToolFailed = 141,
    kChooseProxyFirst = 157,
    kAskDeleteGroup = 167,
    kCannotArrangeProtected = 779,
    kWrongPassword = 32893,
    kPageProtected = 61352,
    kAskCloseLocked = 61293,
    kLinkListCount = 61299,
    kBadGroupName = 61303,
    kGroupFolderMissing = 61305,
    kPromptAddress = 61321,
    kScriptContentError = 61328,
    kPromptName = 61332,
    kAskQuitWhileLoading = 61333,
    kInvalidAddress = 61334,
    kSpoofedAddress = 61349,
    kAskBrowseAnyway = 61350,

    // The main window's bars.
    kAddressBarName = 62000,
    kAddressLabel = 62001,
    kGoButton = 62002,
    kSecureLabel = 62003,
    kSecureTip = 62004,
    kToolBarName = 62005,

    // Input boxes.
    kInputTitle = 62010,
    kPasswordPrompt = 62011,
    kRefreshIntervalTitle = 62012,
    kRefreshIntervalPrompt = 62013,
    kLinkListTitle = 62014,
    kHomePageLabel = 62015,

    // Confirmations; %1 is the program or address.
    kAskRunListedProgram = 62020,
    kAskOpenWithSystem = 62021,
    kAskRunProgram = 62022,

    // Status texts.
    kScriptErrorStatus = 62030, // %1 message, %2 source, %3 line
    kDownloadConnecting = 62031,
    kDownloadDone = 62032,
    kDownloadCancelled = 62033,
    kDownloadFailed = 62034,
    kTimeLeft = 62035,
    kPopupListBlocked = 62036, // followed by the address

    // The group menu: every group's own first items.
    kGroupAddLinkHere = 62040,
    kGroupOpenTicked = 62041,

    // The keyboard.
    kHotKeyUnsupported = 62100,
    kAliasSaveFailed = 62101,
    kHotKeyTaken = 61219,
    kHotKeyRegistered = 61279,
    kConfirmEmptyHotKey = 61280,
};

} // namespace tarnel::str
