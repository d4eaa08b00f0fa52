/*
 * Describes the program's menus as trees of MenuLayout values built from four kinds of node:
 * popups with children, commands by id with optional own text, separators, and dynamic lists named
 * by a range. The file-local builders assemble the seven top-level popups of the main menu.
 * mainMenuLayout and the tray, tab and drag accessors each build their tree once in a
 * function-local static and hand out a reference to it. commandIdsOf and popupAt walk a finished
 * tree, and several owners find dynamic parts by child position, so the order of children matters
 * as much as their content.
 */
#include "frame/MenuLayout.h"

#include "base/CommandIds.h"
#include "base/CommandTable.h"

namespace tarnel {

// Each factory sets only the fields of its kind; the other fields keep MenuLayout's defaults.
MenuLayout MenuLayout::popup(std::string_view title, std::vector<MenuLayout> items) {
    MenuLayout m;
    m.kind = Kind::Popup;
    m.text = title;
    m.children = std::move(items);
    return m;
}

MenuLayout MenuLayout::command(int commandId, std::string_view ownText) {
    MenuLayout m;
    m.kind = Kind::Command;
    m.id = commandId;
    m.text = ownText;
    return m;
}

MenuLayout MenuLayout::separator() {
    MenuLayout m;
    m.kind = Kind::Separator;
    return m;
}

// The range name is kept in text, yet displayText returns an empty view for this kind.
MenuLayout MenuLayout::dynamicList(std::string_view rangeName) {
    MenuLayout m;
    m.kind = Kind::DynamicList;
    m.text = rangeName;
    return m;
}

// Example: the tray's LinkList carries its own text and shows it. The main menu's LinkList has
// none and shows the command table's text. An id missing from the table shows empty text.
std::string_view MenuLayout::displayText() const {
    switch (kind) {
    case Kind::Popup:
        return text;
    case Kind::Command:
        if (!text.empty())
            return text;
        if (const CommandInfo* c = findCommand(id))
            return c->text;
        return {};
    case Kind::Separator:
    case Kind::DynamicList:
        break;
    }
    return {};
}

namespace {

// Walks depth-first in menu order: commands are appended, popups are entered, and separators and
// dynamic lists add nothing. Duplicates are kept, so the Tools menu yields BlockFlash twice, once
// under 页面下载控制 and once under 广告过滤器.
void collectIds(const MenuLayout& menu, std::vector<int>& out) {
    for (const MenuLayout& item : menu.children) {
        if (item.kind == MenuLayout::Kind::Command)
            out.push_back(item.id);
        else if (item.kind == MenuLayout::Kind::Popup)
            collectIds(item, out);
    }
}

using M = MenuLayout;

// Short builders for the tables below. An item with no own text takes its text from the command
// table.
M item(int id, std::string_view ownText = {}) {
    return M::command(id, ownText);
}
M sep() {
    return M::separator();
}
M list(std::string_view rangeName) {
    return M::dynamicList(rangeName);
}
M pop(std::string_view title, std::vector<M> items) {
    return M::popup(title, std::move(items));
}

// Popup titles that appear in more than one menu.
constexpr std::string_view kCloseAllPopup = "全部关闭(&A)";

// Position 0 of the main menu. In 新建 the items sit at positions 0, 2, 3, 5, 6, 8, 9 and 10 and the
// separators at 1, 4 and 7. Adding or removing anything before an item changes the position the
// setting refers to.
M buildFileMenu() {
    using namespace cmd;
    // The separators of "新建" matter: the "NewWindow" setting picks the default item by position.
    return pop(
        "文件(&F)",
        {pop("新建(&N)", {item(NewBlankPage), sep(), item(NewHomePage), item(NewFromClipboard), sep(),
                          item(NewFromSelectedText), item(NewFromSelectedLinks), sep(), item(NewCurrentPage),
                          item(NewParentPage), item(NewRootPage)}),
         item(NewInstance),
         item(Open),
         item(StopOpening),
         sep(),
         item(SaveAs),
         pop("保存(&M)", {item(SaveHtml), item(SaveComplete), sep(), item(AutoSave), item(AutoSaveAll),
                          item(AutoSaveSorted)}),
         sep(),
         item(Close),
         item(CloseAll),
         pop(kCloseAllPopup, {item(CloseAllButActive), item(CloseAllSimilarUrl), item(CloseAllSimilarTitle),
                              item(CloseAllRight), item(CloseAllLeft), item(CloseAllUnmarked)}),
         sep(),
         item(PageSetup),
         item(Print),
         item(PrintPreview),
         sep(),
         pop("发送(&E)", {item(MailPage), item(MailLink)}),
         item(ImportExport),
         item(Properties),
         sep(),
         item(WorkOffline),
         item(ShowHide),
         sep(),
         item(Exit)});
}

// Position 1 of the main menu: eight children, two of them separators.
M buildEditMenu() {
    using namespace cmd;
    return pop("编辑(&E)", {item(Cut), item(Copy), item(Paste), item(EditPage), sep(), item(SelectAll), sep(),
                            item(Find)});
}

// Position 2 of the main menu. 撤消关闭 is its child 9, so popupAt(mainMenuLayout(), {2, 9}) reaches
// it. The rarer encodings sit in the nested 其他 popup, the last child of 编码, after its second
// separator.
M buildViewMenu() {
    using namespace cmd;
    return pop(
        "查看(&V)",
        {pop("工具栏(&T)",
             {item(ToggleToolbar), item(ToggleAddressBar), item(ToggleSearchBar), item(ToggleTabBar),
              item(ToggleStatusBar), sep(), item(LockToolbars), item(ToolbarText), item(CustomizeToolbar)}),
         pop("侧边栏(&E)",
             {item(SidebarFavorites), item(SidebarHistory), item(SidebarFolders), item(SidebarResources)}),
         pop("系统栏(&S)", {item(SystemBarPrevious), item(SystemBarNext), item(SystemBarCloseAll),
                            item(SystemBarMinimize), item(SystemBarRestore), item(SystemBarClose)}),
         sep(),
         pop("字体大小(&X)",
             {item(TextLarger), item(TextSmaller), sep(), item(TextSizeLargest), item(TextSizeLarge),
              item(TextSizeMedium), item(TextSizeSmall), item(TextSizeSmallest)}),
         pop("编码(&D)", {item(EncodingAutoSelect), sep(), item(EncodingWestern), item(EncodingUtf8),
                          item(EncodingGb2312), item(EncodingHz), item(EncodingBig5),
                          item(EncodingJapaneseAuto), item(EncodingEucJp), item(EncodingShiftJis),
                          item(EncodingKoreanAuto), item(EncodingEucKr), item(EncodingIsoKr), sep(),
                          pop("其他(&M)", {item(EncodingCentralEuropeanDos),
                                           item(EncodingCyrillicDos),
                                           item(EncodingWesternOther),
                                           item(EncodingWesternIso),
                                           item(EncodingCentralEuropeanIso),
                                           item(EncodingLatin3Iso),
                                           item(EncodingBalticIso),
                                           item(EncodingCyrillicIso),
                                           item(EncodingArabicIso),
                                           item(EncodingGreekIso),
                                           item(EncodingHebrewIso),
                                           item(EncodingKoi8r),
                                           item(EncodingUnicode),
                                           item(EncodingUnicodeBigEndian),
                                           item(EncodingUtf7),
                                           item(EncodingCentralEuropeanWindows),
                                           item(EncodingCyrillicWindows),
                                           item(EncodingGreekWindows),
                                           item(EncodingTurkish),
                                           item(EncodingHebrewWindows),
                                           item(EncodingArabicWindows),
                                           item(EncodingBalticWindows),
                                           item(EncodingVietnameseWindows),
                                           item(EncodingThaiWindows),
                                           item(EncodingUserDefined)})}),
         pop("页面缩放(&Z)",
             {item(ZoomIn), item(ZoomOut), sep(), item(Zoom50), item(Zoom100), item(Zoom150)}),
         sep(),
         pop("转到(&O)", {item(Back), item(Forward), item(UpOneLevel), item(GoHome), sep(),
                          item(PreviousPage), item(NextPage)}),
         // The closed pages are listed from position 3 on.
         pop("撤消关闭(&U)", {item(ClosedPagesList), item(ReopenClosedPage), sep(), list(range::UndoClose)}),
         pop("滚屏", {item(ScrollPageUp), item(ScrollPageDown), item(ScrollTop), item(ScrollBottom),
                      item(ScrollLeft), item(ScrollRight)}),
         pop("更多工具(&M)",
             {item(Protect), item(Lock), item(Mark), item(MarkSimilarUrl), sep(), item(BlockSelfRefresh)}),
         sep(), item(Stop), item(StopAll), item(Refresh), item(RefreshAll), item(RefreshComplete), sep(),
         item(ViewSource), sep(), item(FullScreen), item(AutoHideToolbars), sep(), item(SelectLanguage)});
}

// Position 3 of the main menu. The favorites list is child 4, after AddToFavorites,
// OrganizeFavorites, the tools popup and a separator.
M buildFavoritesMenu() {
    using namespace cmd;
    // The favorites root follows the first four items.
    return pop("收藏(&A)", {item(AddToFavorites), item(OrganizeFavorites),
                            pop("收藏夹工具(&T)", {item(ImportFavorites), item(ExportFavorites), sep(),
                                                   item(ResetFavoritesOrder)}),
                            sep(), list(range::Favorites)});
}

// Position 4 of the main menu. range::GroupAdd is the only child of 添加到群组 here, and it appears
// again in the tab and drag-link menus.
M buildGroupsMenu() {
    using namespace cmd;
    // The groups follow the first four items.
    return pop("群组(&G)", {item(SetupGroups), item(SaveAllAsGroup),
                            pop("添加到群组(&A)", {list(range::GroupAdd)}), sep(), list(range::Groups)});
}

// Position 5 of the main menu. Counting from 0, 清除历史信息 is child 7 and 扩展工具栏 is child 8, after the
// separator at 6; 窗口 is child 16. popupAt(mainMenuLayout(), {5, 16}) returns the window popup,
// whose list is its child 9 after two separators. Adding any node above 扩展工具栏 moves it away from
// position 8.
M buildToolsMenu() {
    using namespace cmd;
    // The extension tools popup must stay at position 8 and the window list must start at
    // position 9 of the window popup: their owners rebuild from those positions.
    return pop(
        "工具(&T)",
        {pop("自动滚屏(&S)", {item(AutoScroll), item(AutoScrollAll), item(AutoScrollAfterLoad),
                              item(MouseControlsScrollSpeed), sep(), item(ScrollByLine),
                              item(ScrollByQuarterPage), item(ScrollByHalfPage), item(ScrollByPage), sep(),
                              item(ScrollSpeedSlow), item(ScrollSpeedMedium), item(ScrollSpeedFast)}),
         pop("自动刷新(&R)", {item(SetRefreshInterval), item(AutoRefresh)}),
         pop("自动填表(&F)",
             {item(FormDataSetup), sep(), item(FillForm), item(SaveForm), item(SaveFormGeneral)}),
         pop("背景色(&B)", {item(SetBackgroundColor), sep(), item(BackgroundColorActive),
                            item(BackgroundColorAll), item(AutoBackgroundColor)}),
         pop("页面下载控制(&D)", {item(DownloadImages), item(DownloadSounds), item(DownloadVideos),
                                  item(AllowActiveX), item(AllowJava), item(AllowScripts), sep(),
                                  item(NoImageAnimation), item(BlockFlash), item(BlockActiveXDownload)}),
         pop("皮肤(&N)", {item(DisableBackgroundImage), item(DefaultSkin), sep(), list(range::Skins)}), sep(),
         pop("清除历史信息(&C)",
             {item(CleanAll), sep(), item(CleanCookies), item(CleanHistory), item(CleanCache),
              item(CleanFormData), item(CleanTypedAddresses), item(ClearKeywords), item(CleanClosedPages)}),
         pop("扩展工具栏(&E)", {item(SetupExtensionTools), item(RunMarkedTools), item(AutoRunPlugins), sep(),
                                list(range::Tools)}),
         pop("广告过滤器(&A)", {item(SetupAdFilter), item(AddToPopupFilter), sep(), item(BlockFlash),
                                item(BlockActiveXDownload), sep(), item(PopupFilter), item(ContentFilter),
                                item(DialogFilter), item(FloatingAdFilter)}),
         pop("网址缩写(&U)", {item(SetupAliases), item(UseAliases)}),
         pop("一键通(&Q)", {item(SetupShortcutKeys), item(UseShortcutKeys)}),
         pop("代理(&P)",
             {item(SetupProxy), sep(), item(UseProxyServer), item(UseWebProxy), sep(), item(ImportProxyList),
              item(ExportProxyList), sep(), pop("代理服务器(&S)", {list(range::Proxies)}),
              pop("Web 代理(&W)", {list(range::WebProxies), sep(), list(range::TranslationProxies)})}),
         // The engines are listed from position 3 on.
         pop("搜索(&H)",
             {item(SetupSearchEngines),
              pop("更多工具(&M)",
                  {item(HighlightKeyword), item(FindKeywordInPage), sep(), item(SearchSelection),
                   item(HighlightSelection), item(FindPrevious), item(FindNext), sep(), item(SearchMatchCase),
                   item(SearchMatchWhole), item(DoNotSaveKeywords), sep(), item(ClearKeywordsOptions)}),
              sep(), list(range::SearchEngines)}),
         pop("更多工具(&M)",
             {item(FloatingMonitor), item(Collector), sep(), item(Mail), item(AddressBook), item(Synchronize),
              sep(), item(OpenInIe), item(OpenLink), item(OpenLinkForeground), item(OpenLinkBackground),
              sep(), item(MouseGestures)}),
         sep(),
         pop("窗口(&W)", {item(Cascade), item(TileVertically), item(TileHorizontally), item(ArrangeIcons),
                          item(RestorePage), item(MinimizePage), sep(), item(WindowManager), sep(),
                          list(range::WindowList)}),
         sep(), item(PageManager), item(LinkList), sep(), item(Options), item(InternetOptions)});
}

// Position 6, the last top-level popup.
M buildHelpMenu() {
    using namespace cmd;
    return pop("帮助(&H)", {item(Help), sep(), item(VisitHomePage), item(VisitForum), item(MailAuthor), sep(),
                            item(About)});
}

} // namespace

// Returns a new vector on each call. Only nodes under the given menu are listed, never the menu
// node itself.
std::vector<int> commandIdsOf(const MenuLayout& menu) {
    std::vector<int> ids;
    collectIds(menu, ids);
    return ids;
}

// Each position picks a child of the popup reached so far, and every step must land on a popup. A
// position out of range, or one naming a command, separator or dynamic list, gives nullptr. An
// empty position list returns the menu itself. Example: {5, 8} on the main menu goes to 工具 and
// then to 扩展工具栏.
const MenuLayout* popupAt(const MenuLayout& menu, const std::vector<int>& positions) {
    const MenuLayout* current = &menu;
    for (int pos : positions) {
        if (pos < 0 || pos >= static_cast<int>(current->children.size()))
            return nullptr;
        current = &current->children[static_cast<size_t>(pos)];
        if (current->kind != MenuLayout::Kind::Popup)
            return nullptr;
    }
    return current;
}

const MenuLayout& mainMenuLayout() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. C++ runs this initialisation once even if first calls happen at the same time.
    // The root is an untitled popup whose children are the seven menus in menu-bar order.
    static const MenuLayout menu =
        pop({}, {buildFileMenu(), buildEditMenu(), buildViewMenu(), buildFavoritesMenu(), buildGroupsMenu(),
                 buildToolsMenu(), buildHelpMenu()});
    return menu;
}

const MenuLayout& trayMenuLayout() {
    using namespace cmd;
    // The tray menu words two items differently from the main menu.
    static const MenuLayout menu = pop({}, {item(Options),
                                            item(InternetOptions),
                                            sep(),
                                            item(Help),
                                            item(About),
                                            sep(),
                                            item(FloatingMonitor),
                                            item(LinkList, "链接列表(&L)...\tAlt+L"),
                                            sep(),
                                            item(FillForm),
                                            item(SaveForm),
                                            sep(),
                                            item(WorkOffline),
                                            item(NoStatusTextScrolling),
                                            sep(),
                                            item(UseAliases),
                                            item(UseShortcutKeys),
                                            sep(),
                                            item(FullScreen),
                                            item(AutoHideToolbars, "自动隐藏工具栏\tF12"),
                                            sep(),
                                            item(ShowHide),
                                            item(Exit)});
    return menu;
}

const MenuLayout& tabMenuLayout() {
    using namespace cmd;
    // Uses the same 全部关闭 title as the file menu but holds only four items in it. 添加到群组 holds the
    // same range::GroupAdd list as the groups menu.
    static const MenuLayout menu =
        pop({}, {item(NewWindowFromTab), sep(), item(CloseTab), item(CloseAllButTarget),
                 pop(kCloseAllPopup, {item(CloseAllSimilarUrl), item(CloseAllSimilarTitle),
                                      item(CloseAllRight), item(CloseAllLeft)}),
                 sep(), item(LockTab), item(ProtectTab), item(MarkTab), item(BlockSelfRefreshTab), item(KeepAliveTab), sep(),
                 item(AddTabToFavorites), pop("添加到群组(&G)", {list(range::GroupAdd)}),
                 pop("分配到(&A)", {item(AssignTabAlias)})});
    return menu;
}

const MenuLayout& dragImageMenuLayout() {
    using namespace cmd;
    // No item here has its own text, so every label comes from the command table.
    static const MenuLayout menu =
        pop("图象", {item(DragShowImage), item(DragOpen), item(DragShowAddress), item(DragEditAddress),
                     item(DragCopyAddress), item(DragAddToFilter)});
    return menu;
}

const MenuLayout& dragLinkMenuLayout() {
    using namespace cmd;
    // The groups submenu sits at position 11, counting the separators.
    static const MenuLayout menu = pop("链接", {item(DragOpen),
                                                item(DragOpenOtherSide),
                                                item(DragOpenForeground),
                                                item(DragOpenBackground),
                                                item(DragOpenInIe),
                                                sep(),
                                                item(DragOpenJumpAddress),
                                                item(DragOpenFtp),
                                                sep(),
                                                item(DragLinkToCollector),
                                                sep(),
                                                pop("添加到群组(&G)", {list(range::GroupAdd)}),
                                                item(DragAddToFilter),
                                                item(DragAddToFavorites),
                                                sep(),
                                                item(DragEditImageAddress),
                                                item(DragEditAddress, "编辑地址(&U) ..."),
                                                item(DragCopyAddress, "复制地址"),
                                                sep(),
                                                item(DragEditText),
                                                item(DragCopyText)});
    return menu;
}

const MenuLayout& dragTextMenuLayout() {
    using namespace cmd;
    // The engines submenu sits at position 14, counting the separators.
    static const MenuLayout menu = pop("文件", {item(DragOpen, "打开"),
                                                item(DragOpenOtherSide),
                                                item(DragOpenForeground),
                                                item(DragOpenBackground),
                                                item(DragOpenInIe),
                                                sep(),
                                                item(DragOpenSelectedLinks),
                                                item(DragOpenFtp),
                                                sep(),
                                                item(DragTextToCollector),
                                                sep(),
                                                item(DragAddToFilter, "添加到过滤器..."),
                                                sep(),
                                                item(DragSearch),
                                                pop("所有搜索引擎(&S)", {list(range::DragSearchEngines)}),
                                                sep(),
                                                item(DragHighlight),
                                                item(DragFindInPage),
                                                sep(),
                                                item(DragSaveText),
                                                item(DragAutoSaveText),
                                                sep(),
                                                item(DragEditText),
                                                item(DragCopyText)});
    return menu;
}

} // namespace tarnel
