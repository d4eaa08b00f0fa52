#pragma once

// Named string-table ids (BuiltinStrings.cpp holds the texts, a language file may replace any of them).
// The texts the program's own windows show from 62000 on: a block no menu command id and no older string
// uses, since command ids are looked up as strings too.
namespace tarnel::str {

// Asked and told by the page window rules.
constexpr int kAskCloseAll = 132;
constexpr int kRunToolFailed = 141;
constexpr int kCannotArrangeProtected = 779;
constexpr int kWrongPassword = 32893;
constexpr int kAskCloseLocked = 61293;
constexpr int kLinkListCount = 61299;
constexpr int kPromptAddress = 61321;
constexpr int kScriptContentError = 61328;
constexpr int kPromptName = 61332;
constexpr int kInvalidAddress = 61334;

// The main window's bars.
constexpr int kAddressBarName = 62000;
constexpr int kAddressLabel = 62001;
constexpr int kGoButton = 62002;
constexpr int kSecureLabel = 62003;
constexpr int kSecureTip = 62004;
constexpr int kToolBarName = 62005;

// Input boxes.
constexpr int kInputTitle = 62010;
constexpr int kPasswordPrompt = 62011;
constexpr int kRefreshIntervalTitle = 62012;
constexpr int kRefreshIntervalPrompt = 62013;
constexpr int kLinkListTitle = 62014;

// Confirmations; %1 is the program or address.
constexpr int kAskRunListedProgram = 62020;
constexpr int kAskOpenWithSystem = 62021;
constexpr int kAskRunProgram = 62022;

// Status texts.
constexpr int kScriptErrorStatus = 62030; // %1 message, %2 source, %3 line
constexpr int kDownloadConnecting = 62031;
constexpr int kDownloadDone = 62032;
constexpr int kDownloadCancelled = 62033;
constexpr int kDownloadFailed = 62034;

} // namespace tarnel::str
