#pragma once

// Named string-table ids (BuiltinStrings.cpp holds the texts, a language file may replace any of them).
// The texts the program's own windows show from 62000 on: a block no menu command id and no older string
// uses, since command ids are looked up as strings too.
namespace tarnel::str {

enum StringId : int {
    // Older texts that code names.
    kImageExists = 105, // followed by the file
    kImageSaved = 106,  // followed by the file
    kNoDraggableImage = 107,
    kTextFileFilter = 115,
    kEmpty = 116,
    kAskCloseAll = 132,
    kAskQuit = 133,
    kRunToolFailed = 141,
    kChooseProxyFirst = 157,
    kProxyNoServer = 138,
    kProxySetFailed = 139,
    kSystemProxyUnset = 140,
    kProxyAdded = 168,
    kProxySpeedFirst = 769, // + speed 0..5
    kProxyServersName = 61311,
    kTranslationProxiesName = 61312,
    kWebProxiesName = 61313,
    kSystemProxyName = 61317,
    kAskDeleteGroup = 167,
    kAskDeleteProxyCategory = 171,
    kNameEmpty = 61323,
    kAddressEmpty = 61324,
    kImageNotSaved = 179,
    kCannotArrangeProtected = 779,
    kTextSaved = 790, // followed by the file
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
    kNoCommand = 61348,
    kColumnName = 61295, // list headers
    // Search and find.
    kIconFileFilter = 108,
    kEngineNeedsPlaceholder = 175,
    kNameExists = 61220,
    kNoSearchEngine = 61304,
    kEnterKeywordFirst = 61306,
    kHighlightCount = 61307,
    kFindCount = 61315,
    kColumnAddress = 61296,

    // The main window's bars.
    kAddressBarName = 62000,
    kAddressLabel = 62001,
    kGoButton = 62002,
    kSecureLabel = 62003,
    kSecureTip = 62004,
    kToolBarName = 62005,

    // The search bar and the find bar.
    kSearchBarName = 62050,
    kSearchButtonTip = 62051,
    kHighlightButtonTip = 62052,
    kFindButtonTip = 62053,
    kFindBarName = 62054,
    kFindBarLabel = 62055,
    kFindPreviousTip = 62056,
    kFindNextTip = 62057,
    kFindMatchCase = 62058,
    kFindHighlightAll = 62059,
    kFindCloseTip = 62060,
    kColumnEnginePath = 62061, // the engine dialog's list headers
    kColumnIcon = 62062,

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

    // The program's own windows and boxes (62200-62299).
    kAppTitle = 62200, // the title of every message box
    kFindTitle = 62201,
    kFindPrompt = 62202,
    kLanguageAfterRestart = 62205,
    kSaveAsTitle = 62206,
    kDownloadsTitle = 62207,
    kDownloadCancel = 62208,
    kDownloadOpenFolder = 62209,
    kAskRunPageCommand = 62210, // %1 the command's menu text

    // Option lists: where new tabs go and which tab follows a closed one.
    kSequenceTail = 62211,
    kSequenceNext = 62212,
    kSequencePrevious = 62213,
    // What Ctrl+N and the New button open, in the order of the File > New menu.
    kNewBlankPage = 62214,
    kNewHomePage = 62215,
    kNewFromClipboard = 62216,
    kNewSelectedText = 62217,
    kNewSelectedLinks = 62218,
    kNewCurrentPage = 62219,
    kNewParentPage = 62220,
    kNewRootPage = 62221,
    // Click actions on a tab, by value.
    kTabActionNone = 62222,
    kTabActionClose = 62223,
    kTabActionSaveAs = 62224,
    kTabActionSaveHtml = 62225,
    kTabActionAutoSave = 62226,
    kTabActionLock = 62227,
    kTabActionRefresh = 62228,
    kTabActionSortSave = 62229,
    // Pages that always download everything, by value.
    kDownAllNone = 62230,
    kDownAllLocal = 62231,
    kDownAllIntranet = 62232,

    // The engine's page menu, for entries the toolkit's translation lacks.
    kPageMenuFirst = 62240,
    kPageBack = 62240,
    kPageForward = 62241,
    kPageReload = 62242,
    kPageCut = 62243,
    kPageCopy = 62244,
    kPagePaste = 62245,
    kPageUndo = 62246,
    kPageRedo = 62247,
    kPageSelectAll = 62248,
    kPagePasteAndMatchStyle = 62249,
    kPageOpenLinkInNewWindow = 62250,
    kPageOpenLinkInNewTab = 62251,
    kPageCopyLinkAddress = 62252,
    kPageSaveLink = 62253,
    kPageCopyImage = 62254,
    kPageCopyImageAddress = 62255,
    kPageSaveImage = 62256,
    kPageCopyMediaAddress = 62257,
    kPageShowControls = 62258,
    kPageLoop = 62259,
    kPageSaveMedia = 62260,
    kPageInspect = 62261,
    kPageExitFullScreen = 62262,
    kPageSavePage = 62263,
    kPageViewSource = 62264,
    kPageOpenLinkHere = 62265,
    kPageOpenLinkInBackground = 62266,
    kPageStop = 62267,
    kPageReloadBypassCache = 62268,
    kPageUnselect = 62269,
    kPageClosePage = 62270,
    kPageToggleMute = 62271,
    kPageTogglePlay = 62272,
    kPageMenuLast = 62272,

    // Texts of the program's windows and lists named in code (62300-62399).
    kNewGroupName = 62300, // a new group's name, before " (n)" when taken
    // Collector lines of the filters, followed by the address.
    kLogPopupFilter = 62301,
    kLogUserFilter = 62302,
    kLogDialogFilter = 62303,
    kLogContentFilter = 62304,
    kColumnAlias = 62305,   // list header
    kWebPageFilter = 62306, // the open dialog's file types, in the file dialog's own form
    // The link list window: tick buttons, actions, filter labels.
    kLinkTickAll = 62310,
    kLinkTickNone = 62311,
    kLinkTickInvert = 62312,
    kLinkTickAbove = 62313,
    kLinkTickBelow = 62314,
    kLinkTickOdd = 62315,
    kLinkTickEven = 62316,
    kLinkOpen = 62317,
    kLinkCut = 62318,
    kLinkCopyAddresses = 62319,
    kLinkView = 62320,
    kLinkRefresh = 62321,
    kLinkNameLabel = 62322,
    kLinkAddressLabel = 62323,
    kLinkTickMatching = 62324,

    // The desktop: the default-browser button of the general options page.
    kDefaultBrowserButton = 62380,
    kDefaultBrowserDone = 62381,
    kDefaultBrowserFailed = 62382, // %1: what the tool said
    kDefaultBrowserNoTool = 62383,
    kDefaultBrowserNotInstalled = 62384,
    kToolbarSeparator = 62385, // the customisation dialog's name for a separator
    kFileWriteFailed = 62386,  // %1: the file
    kProxyCategoryLabel = 62387,
    kProxyClearCategory = 62388,
    kSetupProxyServerItem = 62389, // at the head of the proxy buttons' menus
    kAddProxyFromPage = 62390,
    kCacheCleaned = 62391, // the status bar after a cleaning command
    kCookiesCleaned = 62392,
    kHistoryCleaned = 62393,
    kFormDataCleaned = 62394,
    kPageSaved = 62395,    // followed by the file, " <= " and the page's address
    kPageNotSaved = 62396, // followed by the folder
    kFavFindPrompt = 62397,
    kFavFindNone = 62398, // followed by the words
    kHtmlFileFilter = 112,

    // Form data.
    kFormSavedCount = 176, // followed by the count
    kFormFilledCount = 178,
    kColumnData = 61325,
    kPromptFormData = 61326,
    kAskDeleteAllForms = 61327,
    kFormMasterPrompt = 62540,
    kFormNotSaved = 62541,
    kFormValueUnreadable = 62542,
    kFormNewMasterPrompt = 62543,
    kFormFillPasswordPrompt = 62544,

    // Favorites.
    kFavOpenAll = 62400,
    kFavImportTitle = 62401,
    kFavExportTitle = 62402,
    kFavBookmarkFilter = 62403,
    kFavImported = 62404,
    kFavImportFailed = 62405,
    kFavResetAsk = 62406,
    kFavPageAsks = 62407,
    kFavBadName = 62408,
    kFavNameTaken = 62409,
    kFavFileFailed = 62410,
    kFavRefused = 62411,
    kFavNewFolder = 62412,
    kFavFolderName = 62413,
    kFavImportOrExport = 62414,
    kFavImport = 62415,
    kFavExport = 62416,
    kFavLinksBar = 62417,
    kFavRoot = 62418,
    kFavAddressPrompt = 62419,
    kFavReplaceAsk = 62435, // %1: the name

    // The history panel.
    kHistoryToday = 62420,
    kHistoryYesterday = 62421,
    kHistorySearch = 62422,
    kHistoryVisits = 62423,
    kHistoryOpenNew = 62424,
    kHistoryDelete = 62425,
    kHistoryCaption = 62426,

    // The folders and resources panels.
    kResImages = 62427,
    kResScripts = 62428,
    kResStyles = 62429,
    kResMedia = 62430,
    kResRefresh = 62431,
    kResOpen = 62432,
    kResCopy = 62433,
    kResSave = 62434,

    // The collector's tool bar and the extension tools.
    kCollectorTipText = 62470,
    kCollectorTipOutput = 62471,
    kCollectorTipScript = 62472,
    kCollectorTipSave = 62473,
    kCollectorTipClear = 62474,
    kCollectorTipTransparent = 62475,
    kCollectorTipRunScript = 62476,
    kCollectorTipOpenSelection = 62477,
    kCollectorTipOpenLine = 62478,
    kToolsBarName = 62479,
    kDownloadHandedOff = 62480, // followed by the address
    kDownloadManagerFailed = 62481,
    kAddressBookFailed = 62483,
    kEditorFailed = 62484,

    // The keyboard.
    kHotKeyUnsupported = 62100,
    kAliasSaveFailed = 62101,
    kNoImageAnimationUnsupported = 62102,
    kFlashUnsupported = 62103,
    kJavaUnsupported = 62104,

    // Drags inside pages.
    kTextNotSaved = 62110, // followed by the folder
    kHotKeyTaken = 61219,
    kHotKeyRegistered = 61279,
    kConfirmEmptyHotKey = 61280,
};

} // namespace tarnel::str
