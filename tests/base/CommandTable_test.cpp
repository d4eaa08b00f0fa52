/*
 * Checks the shipped menu layouts against the command table and freezes what users' files and
 * run-time code depend on. A depth-first walk of the main menu is compared, item by item, with a
 * written-out table of popup paths, ids and labels. Fixed child positions are checked by index
 * path, and so are the placeholders that owners refill. Every node of all six layouts must
 * resolve: commands to table rows, and dynamic lists to named ranges. Separators are checked in
 * every popup. Further tests pin down how names, labels and accelerators are derived from a row's
 * text, and that ids, symbols and ranges never collide.
 */
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/MenuLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tarnel {
namespace {

using Kind = MenuLayout::Kind;

// One expected main-menu command: its id and the label that commandLabel must return for that id.
struct ListedItem {
    int id;
    const char* label; // item text up to the tab
};

// Commands that stand directly inside one popup, in order, with no separators. The same path can
// recur in the table, for example "文件(&F)", when a nested popup interrupts the parent's commands.
struct ListedRun {
    const char* path; // popup titles joined by " › "
    std::vector<ListedItem> items;
};

// The shipped main menu as a user sees it walked depth first: each run is a stretch of
// commands directly inside one popup, in menu order. Deliberately frozen, and written out
// rather than derived from MenuLayout.cpp: users' language files name menu items by command id
// and popups by position, and their keys and gestures name commands by id, so a change of id,
// text or order in the menu breaks what they wrote. Change this table only together with a
// deliberate change of the menu, never to make the test pass.
const std::vector<ListedRun> kShippedMainMenu = {
    {"文件(&F) › 新建(&N)",
     {{32772, "空白页(&B)"},
      {32852, "主页(&H)"},
      {32873, "从剪贴板(&C)lipboard"},
      {33047, "所选字符(&T)"},
      {33122, "所选链接(&L)"},
      {32773, "当前页(&P)"},
      {33125, "当前父页面(&U)"},
      {33124, "当前根页面(&R)"}}},
    {"文件(&F)",
     {{32891, "新建 Tarnel(&W)"}, {32892, "打开(&O)..."}, {32962, "停止"}, {32777, "另存为(&S)..."}}},
    {"文件(&F) › 保存(&M)",
     {{32798, "保存 HTML(&H)..."},
      {32987, "保存完整内容(&E)..."},
      {33025, "自动保存"},
      {33123, "自动保存(全部)(&A)"},
      {33208, "自动保存(分类)(&U)..."}}},
    {"文件(&F)", {{32776, "关闭(&C)"}, {32775, "全部关闭"}}},
    {"文件(&F) › 全部关闭(&A)",
     {{32874, "全部关闭(保留当前页) (&K)"},
      {33215, "全部关闭(相似地址)..."},
      {33216, "全部关闭(相似标题)..."},
      {33218, "全部关闭(当前页右侧) (=>)"},
      {33217, "全部关闭(当前页左侧) (<=)"},
      {33219, "全部关闭(未标记)"}}},
    {"文件(&F)", {{57606, "页面设置(&U)..."}, {57607, "打印(&P)..."}, {32952, "打印预览(&V)..."}}},
    {"文件(&F) › 发送(&E)", {{32986, "通过邮件发送页面(&P)..."}, {32988, "通过邮件发送链接(&L)..."}}},
    {"文件(&F)",
     {{33247, "导入/导出(&I)..."},
      {33022, "属性(&R)..."},
      {32780, "脱机工作(&W)"},
      {32963, "隐藏/显示 Tarnel(&H)"},
      {57665, "退出(&X)"}}},
    {"编辑(&E)",
     {{57635, "剪切(&T)"},
      {57634, "复制(&C)"},
      {57637, "粘贴(&P)"},
      {32960, "编辑(&D)"},
      {57642, "全选(&A)"},
      {57636, "查找(&F)..."}}},
    {"查看(&V) › 工具栏(&T)",
     {{59392, "工具栏(&T)"},
      {32781, "地址栏(&A)"},
      {32958, "搜索栏(&S)"},
      {32792, "标签栏"},
      {59393, "状态栏(&S)"},
      {33041, "锁定工具栏(&B)"},
      {32893, "工具栏文字"},
      {32925, "自定义(&C)..."}}},
    {"查看(&V) › 侧边栏(&E)",
     {{32793, "搜藏夹(&F)"}, {32842, "历史(&H)"}, {32964, "文件夹(&O)"}, {32969, "资源(&R)"}}},
    {"查看(&V) › 系统栏(&S)",
     {{33031, "启用上一个窗口"},
      {33032, "启用下一个窗口"},
      {33033, "启用全部关闭"},
      {33034, "启用最小化"},
      {33035, "启用还原"},
      {33036, "启用关闭"}}},
    {"查看(&V) › 字体大小(&X)",
     {{33130, "放大"},
      {33131, "缩小"},
      {32782, "最大"},
      {32783, "大"},
      {32784, "中"},
      {32785, "小"},
      {32786, "最小"}}},
    {"查看(&V) › 编码(&D)",
     {{33021, "自动选择"},
      {32836, "西欧"},
      {33080, "Unicode (UTF-8)"},
      {32837, "简体中文(GB2312)"},
      {33091, "简体中文(HZ)"},
      {32838, "繁体中文(Big5)"},
      {33002, "日文(自动选择)"},
      {33001, "日文(EUC)"},
      {32839, "日文(Shift-JIS)"},
      {33062, "韩文(自动选择)"},
      {33063, "韩文(EUC)"},
      {33064, "韩文(ISO)"}}},
    {"查看(&V) › 编码(&D) › 其他(&M)",
     {{33065, "中欧(DOS)"},
      {33066, "西里尔文(DOS)"},
      {33067, "西欧"},
      {33068, "西欧(ISO)"},
      {33069, "中欧(ISO)"},
      {33070, "拉丁文(ISO)"},
      {33071, "波罗的海文(ISO)"},
      {33072, "西里尔文(ISO)"},
      {33073, "阿拉伯文(ISO)"},
      {33074, "希腊文(ISO)"},
      {33075, "希伯莱文(ISO)"},
      {33076, "西里尔文(KOI8-R)"},
      {33077, "Unicode"},
      {33078, "Unicode (Big-Endian)"},
      {33079, "Unicode (UTF-7)"},
      {33081, "中欧(Windows)"},
      {33082, "西里尔文(Windows)"},
      {33083, "希腊文(Windows)"},
      {33084, "土耳其文"},
      {33085, "希伯莱文(Windows)"},
      {33086, "阿拉伯文(Windows)"},
      {33087, "波罗的海文(Windows)"},
      {33088, "越南文(Windows)"},
      {33089, "泰文(Windows)"},
      {33090, "用户定义"}}},
    {"查看(&V) › 页面缩放(&Z)",
     {{33154, "放大"}, {33155, "缩小"}, {33151, "50%"}, {33152, "100%"}, {33153, "150%"}}},
    {"查看(&V) › 转到(&O)",
     {{32787, "后退(&B)"},
      {32788, "前进(&F)"},
      {60000, "向上一级(&U)"},
      {32789, "主页(&H)"},
      {32934, "上一个窗口"},
      {32935, "下一个窗口"}}},
    {"查看(&V) › 撤消关闭(&U)", {{33138, "设置已关闭页面列表..."}, {32975, "打开最近关闭页面(&U)"}}},
    {"查看(&V) › 滚屏",
     {{33211, "向上滚屏"},
      {33212, "向下滚屏"},
      {33213, "滚屏到页面顶端"},
      {33214, "滚屏到页面底端"},
      {33234, "向左滚屏"},
      {33233, "向右滚屏"}}},
    {"查看(&V) › 更多工具(&M)",
     {{33220, "保护标签(&O)..."},
      {33008, "锁定标签(&L)"},
      {33136, "标记标签(&M)"},
      {33134, "标记标签(相似地址)(&S)..."},
      {33231, "禁止页面自己刷新(&N)"}}},
    {"查看(&V)",
     {{32778, "停止(&P)"},
      {32879, "全部停止"},
      {32779, "刷新(&R)"},
      {32876, "全部刷新"},
      {33157, "完全刷新"},
      {32794, "查看源文件(&C)"},
      {32845, "全屏显示(&F)"},
      {33103, "自动隐藏工具栏(&H)"},
      {33209, "选择界面语言(&L)..."}}},
    {"收藏(&A)", {{32803, "添加到收藏夹(&A)..."}, {32804, "整理收藏夹(&O)..."}}},
    {"收藏(&A) › 收藏夹工具(&T)",
     {{32805, "导入收藏夹(&I)......"}, {32806, "导出收藏夹(&E)..."}, {33248, "重置收藏夹排列顺序(&R)"}}},
    {"群组(&G)", {{32977, "设置群组(&G)..."}, {33023, "保存所有窗口为群组(&S)..."}}},
    {"工具(&T) › 自动滚屏(&S)",
     {{32974, "当前窗口自动滚屏(&S)"},
      {33043, "所有窗口自动滚屏"},
      {32970, "下载完成后自动滚屏"},
      {33037, "使用鼠标控制滚屏速度"},
      {33053, "逐行滚屏"},
      {33054, "1/4页滚屏"},
      {33055, "1/2页滚屏"},
      {33056, "逐页滚屏"},
      {32971, "慢"},
      {32972, "中"},
      {32973, "快"}}},
    {"工具(&T) › 自动刷新(&R)", {{33005, "设置刷新频率...."}, {33004, "启用自动刷新"}}},
    {"工具(&T) › 自动填表(&F)",
     {{33128, "设置表单数据..."},
      {33015, "填充当前表单"},
      {33013, "保存当前表单"},
      {33014, "保存当前表单为通用表单"}}},
    {"工具(&T) › 背景色(&B)",
     {{32992, "设置背景色..."},
      {32991, "当前窗口显示背景色(&C)"},
      {33010, "所有窗口显示背景色"},
      {33020, "自动显示背景色"}}},
    {"工具(&T) › 页面下载控制(&D)",
     {{32808, "显示图片(&I)"},
      {32810, "播放声音(&S)"},
      {32809, "播放视频(&V)"},
      {32833, "允许 ActiveX(&X)"},
      {32832, "允许 Java(&J)"},
      {32812, "允许 Scripts(&R)"},
      {33146, "禁止图片动画(&A)"},
      {33147, "禁止下载Flash(&F)"},
      {33241, "禁止下载ActiveX(&X)"}}},
    {"工具(&T) › 皮肤(&N)", {{33137, "禁用背景图片"}, {33119, "启用默认皮肤"}}},
    {"工具(&T) › 清除历史信息(&C)",
     {{32827, "全部清除(&L)..."},
      {32824, "清除 Cookies(&C)"},
      {32825, "清除历史(&H)"},
      {32826, "清除缓存(&A)"},
      {33026, "清除表单数据"},
      {33018, "清除地址栏列表(&D)"},
      {33060, "清除关键字列表"},
      {33139, "清除撤销关闭列表"}}},
    {"工具(&T) › 扩展工具栏(&E)",
     {{32843, "设置扩展工具栏..."}, {33205, "运行所选项目"}, {33156, "自动运行所选插件"}}},
    {"工具(&T) › 广告过滤器(&A)",
     {{32819, "设置广告过滤器..."},
      {32818, "添加到弹出窗口过滤器..."},
      {33147, "禁止下载Flash(&F)"},
      {33241, "禁止下载ActiveX(&X)"},
      {32820, "启用弹出窗口过滤器(&P)"},
      {33038, "启用页面内容过滤器(&C)"},
      {33242, "启用对话框过滤器(&D)"},
      {33240, "启用飘浮广告过滤器(&Y)"}}},
    {"工具(&T) › 网址缩写(&U)", {{32904, "设置网址缩写..."}, {32903, "启用网址缩写"}}},
    {"工具(&T) › 一键通(&Q)", {{32906, "设置一键通..."}, {32905, "启用一键通"}}},
    {"工具(&T) › 代理(&P)",
     {{32829, "设置代理..."},
      {32828, "启用代理服务器"},
      {32830, "启用 Web 代理"},
      {33195, "导入代理列表..."},
      {33196, "导出代理列表..."}}},
    {"工具(&T) › 搜索(&H)", {{33011, "设置搜索引擎..."}}},
    {"工具(&T) › 搜索(&H) › 更多工具(&M)",
     {{33113, "高亮关键字(&L)"},
      {33112, "页内查找关键字"},
      {33108, "搜索所选字符"},
      {33221, "高亮所选字符(&I)"},
      {33223, "查找上一个"},
      {33222, "查找下一个"},
      {33148, "区分大小写"},
      {33149, "完全匹配"},
      {33228, "不保存关键字"},
      {33194, "清除关键字列表..."}}},
    {"工具(&T) › 更多工具(&M)",
     {{33106, "悬浮监视窗"},
      {33016, "收集器"},
      {32821, "电子邮件"},
      {32822, "通讯簿"},
      {33012, "同步..."},
      {33140, "在 IE 中打开(&I)"},
      {33225, "打开链接"},
      {33226, "在前台打开链接"},
      {33227, "在后台打开链接"},
      {61207, "鼠标手势"}}},
    {"工具(&T) › 窗口(&W)",
     {{57650, "层叠(&C)"},
      {57652, "垂直平铺(&T)"},
      {57651, "水平平铺(&H)"},
      {57649, "排列图标(&A)"},
      {32882, "还原(&R)"},
      {32884, "最小化(&M)"},
      {33120, "窗口管理器(&W)..."}}},
    {"工具(&T)",
     {{33109, "页面管理器..."},
      {33019, "链接列表..."},
      {32807, "Tarnel 选项(&W)..."},
      {32796, "Internet 选项(&O)..."}}},
    {"帮助(&H)",
     {{32853, "Tarnel 帮助(&H)"},
      {32875, "访问主页(&V)"},
      {32871, "访问论坛(&F)"},
      {33105, "发送邮件给作者(&M)"},
      {57664, "关于 Tarnel(&A)..."}}},
};

// One command found by walk, keyed by the path of the popups that enclose it.
struct WalkedItem {
    std::string path;
    int id;
};

// Appends every command below menu in depth-first order, each tagged with the " › "-joined titles
// of its enclosing popups. Separators and dynamic lists are skipped, so the result lines up with
// the flattened kShippedMainMenu. For example, the first command of File › New gets the path
// "文件(&F) › 新建(&N)". Top-level commands would get an empty path.
void walk(const MenuLayout& menu, const std::string& path, std::vector<WalkedItem>& out) {
    for (const MenuLayout& node : menu.children) {
        if (node.kind == Kind::Command) {
            out.push_back({path, node.id});
        } else if (node.kind == Kind::Popup) {
            const std::string title(node.text);
            walk(node, path.empty() ? title : path + " › " + title, out);
        }
    }
}

// Appends a pointer to every node below menu in preorder, separators and lists included. The
// pointers address elements of the layouts' children vectors, so the layouts must outlive them and
// must not be resized meanwhile.
void collectNodes(const MenuLayout& menu, std::vector<const MenuLayout*>& out) {
    for (const MenuLayout& node : menu.children) {
        out.push_back(&node);
        if (node.kind == Kind::Popup)
            collectNodes(node, out);
    }
}

// The six layouts that EveryNodeIsResolvable walks. A new layout is only checked if it is added
// here.
std::vector<const MenuLayout*> allLayouts() {
    return {&mainMenuLayout(),      &trayMenuLayout(),     &tabMenuLayout(),
            &dragImageMenuLayout(), &dragLinkMenuLayout(), &dragTextMenuLayout()};
}

// The table is flattened in order into one expected sequence. Labels go into a map by id, because
// ids 33147 and 33241 stand both under 页面下载控制 and under 广告过滤器. Their labels agree, so the
// overwrite loses nothing.
TEST(MainMenuLayout, WalkYieldsTheShippedCommandsWithPathsAndTextsInOrder) {
    std::vector<WalkedItem> expected;
    std::map<int, std::string> expectedLabel;
    for (const ListedRun& run : kShippedMainMenu) {
        for (const ListedItem& item : run.items) {
            expected.push_back({run.path, item.id});
            expectedLabel[item.id] = item.label;
        }
    }
    // Guards the table itself: a row dropped from kShippedMainMenu would otherwise shrink both
    // sides and still pass.
    ASSERT_EQ(expected.size(), 240u);

    std::vector<WalkedItem> walked;
    walk(mainMenuLayout(), "", walked);
    // Asserted rather than expected, so the index loop below never reads past the end of walked.
    ASSERT_EQ(walked.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(walked[i].id, expected[i].id) << "item " << i;
        EXPECT_EQ(walked[i].path, expected[i].path) << "item " << i << " id " << expected[i].id;
    }
    // The same 240 as the walk, which counts each of 33147 and 33241 twice.
    EXPECT_EQ(commandIdsOf(mainMenuLayout()).size(), 240u);

    // Each distinct id is checked once against its label with the mnemonic "&" kept and the tab
    // part dropped.
    for (const auto& [id, label] : expectedLabel)
        EXPECT_EQ(commandLabel(id), label) << "id " << id;
}

// Pins nodes that code finds by position rather than by id. A node moved by one slot, even a
// separator, breaks those lookups.
TEST(MainMenuLayout, FixedPositionsThatRunTimeListsRelyOn) {
    const MenuLayout& main = mainMenuLayout();
    struct Case {
        std::vector<int> popup;
        int position;
        Kind kind;
        int id;                // for Command
        std::string_view name; // popup title or range name
    };
    // popup is an index path from the menu root, and position counts every child, separators
    // included. For example, {0, 0} is File › New, whose 11 children are 8 commands with
    // separators at 1, 4 and 7, so NewRootPage ends at 10. Top-level index 6 is 帮助. The case {5},
    // 8 names 扩展工具栏 and {5, 8} is then that popup, so path indexes follow the same child
    // positions.
    const std::vector<Case> cases = {
        {{}, 0, Kind::Popup, 0, "文件(&F)"},
        {{}, 6, Kind::Popup, 0, "帮助(&H)"},
        // "NewWindow" chooses the default of File › New by position, separators included.
        {{0, 0}, 0, Kind::Command, cmd::NewBlankPage, {}},
        {{0, 0}, 1, Kind::Separator, 0, {}},
        {{0, 0}, 2, Kind::Command, cmd::NewHomePage, {}},
        {{0, 0}, 4, Kind::Separator, 0, {}},
        {{0, 0}, 6, Kind::Command, cmd::NewFromSelectedLinks, {}},
        {{0, 0}, 7, Kind::Separator, 0, {}},
        {{0, 0}, 10, Kind::Command, cmd::NewRootPage, {}},
        {{3}, 3, Kind::Separator, 0, {}},
        {{3}, 4, Kind::DynamicList, 0, range::Favorites},
        {{4}, 2, Kind::Popup, 0, "添加到群组(&A)"},
        {{4}, 4, Kind::DynamicList, 0, range::Groups},
        {{5}, 8, Kind::Popup, 0, "扩展工具栏(&E)"},
        {{5, 8}, 3, Kind::Separator, 0, {}},
        {{5, 8}, 4, Kind::DynamicList, 0, range::Tools},
    };
    for (const Case& c : cases) {
        const MenuLayout* popup = popupAt(main, c.popup);
        // Stops this test before a missing popup is dereferenced.
        ASSERT_NE(popup, nullptr);
        // Bounds check before indexing children, so a shortened popup fails here instead of
        // reading out of range.
        ASSERT_LT(c.position, static_cast<int>(popup->children.size()));
        const MenuLayout& node = popup->children[static_cast<size_t>(c.position)];
        EXPECT_EQ(node.kind, c.kind) << "position " << c.position;
        // Only commands carry a meaningful id, so the id is compared for them alone.
        if (c.kind == Kind::Command) {
            EXPECT_EQ(node.id, c.id) << "position " << c.position;
        }
        // Separators leave name empty and skip the text check. Popups are matched by title, and
        // dynamic lists by range name.
        if (!c.name.empty()) {
            EXPECT_EQ(node.text, c.name) << "position " << c.position;
        }
    }

    // Lists that owners refill from a fixed position: the placeholder sits exactly there.
    struct ListCase {
        std::string_view popupTitle;
        int position;
        std::string_view range;
    };
    // These popups are found by title rather than by path. A list at position p must be the last
    // child, so the popup has exactly p + 1 children. For example, 撤消关闭 holds two commands, a
    // separator and the list at 3.
    const std::vector<ListCase> lists = {
        {"撤消关闭(&U)", 3, range::UndoClose},
        {"窗口(&W)", 9, range::WindowList},
        {"搜索(&H)", 3, range::SearchEngines},
    };
    std::vector<const MenuLayout*> nodes;
    collectNodes(main, nodes);
    for (const ListCase& c : lists) {
        const MenuLayout* popup = nullptr;
        // The loop does not break, so if a title occurred twice the last popup in preorder would
        // be the one checked.
        for (const MenuLayout* n : nodes) {
            if (n->kind == Kind::Popup && n->text == c.popupTitle)
                popup = n;
        }
        ASSERT_NE(popup, nullptr) << c.popupTitle;
        // Requiring the exact size, not just a minimum, is what makes the placeholder the last
        // child.
        ASSERT_EQ(popup->children.size(), static_cast<size_t>(c.position + 1)) << c.popupTitle;
        EXPECT_EQ(popup->children.back().kind, Kind::DynamicList) << c.popupTitle;
        EXPECT_EQ(popup->children.back().text, c.range) << c.popupTitle;
    }
}

// commandName drops each "&" and everything from the tab on, and keeps the parentheses and the
// text after them: "从剪贴板(&C)lipboard" gives "从剪贴板(C)lipboard". Id 0 gives "无". An unknown id such
// as 12345 gives an empty string, as does FocusAddressBox.
TEST(CommandTable, CommandNameStripsMnemonicAndAccelerator) {
    struct Case {
        int id;
        std::string name;
    };
    const std::vector<Case> cases = {
        {cmd::NewBlankPage, "空白页(B)"},
        {cmd::Back, "后退(B)"},
        {0, "无"},
        {cmd::NewFromClipboard, "从剪贴板(C)lipboard"},
        {cmd::AutoSaveSorted, "自动保存(分类)(U)..."},
        {cmd::StopOpening, "停止"},
        {cmd::FocusAddressBox, ""},
        {12345, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandName(c.id), c.name) << "id " << c.id;

    // commandLabel keeps the "&". commandAccelerator returns the part after the tab, and an empty
    // string when there is no tab or no row.
    EXPECT_EQ(commandLabel(cmd::Back), "后退(&B)");
    EXPECT_EQ(commandAccelerator(cmd::Back), "Alt+Left");
    EXPECT_EQ(commandAccelerator(cmd::Zoom100), "Ctrl+Numpad /");
    EXPECT_EQ(commandAccelerator(cmd::StopOpening), "");
    EXPECT_EQ(commandAccelerator(12345), "");
}

// Ties the named constants to their numbers, which users' files use. It also fixes each row's full
// text, tab and accelerator included. NewDefault and ToggleMenuBar have rows whose text is empty.
TEST(CommandTable, ConstantsMatchTheirTableRows) {
    struct Case {
        int constant;
        int id;
        std::string_view text;
    };
    const std::vector<Case> cases = {
        {cmd::NewBlankPage, 32772, "空白页(&B)\tF1"},
        {cmd::Options, 32807, "Tarnel 选项(&W)..."},
        {cmd::Exit, 57665, "退出(&X)"},
        {cmd::FullScreen, 32845, "全屏显示(&F)\tF11"},
        {cmd::AutoHideToolbars, 33103, "自动隐藏工具栏(&H)\tF12"},
        {cmd::SelectLanguage, 33209, "选择界面语言(&L)..."},
        {cmd::Close, 32776, "关闭(&C)\tF4"},
        {cmd::NewDefault, 32980, ""},
        {cmd::ToggleMenuBar, 32869, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.constant, c.id);
        // findCommand returns a pointer, null when no row exists, so the assertion keeps info from
        // being dereferenced when null.
        const CommandInfo* info = findCommand(c.id);
        ASSERT_NE(info, nullptr) << c.id;
        EXPECT_EQ(info->text, c.text) << c.id;
    }
}

// The lookups must return the table's own rows, by pointer identity. No fixed command may fall
// inside a dynamic id range.
TEST(CommandTable, IdsAndSymbolsAreUniqueAndRangesDisjoint) {
    std::set<int> ids;
    std::set<std::string_view> symbols;
    for (const CommandInfo& c : allCommands()) {
        EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
        EXPECT_TRUE(symbols.insert(c.symbol).second) << "duplicate symbol " << c.symbol;
        // Pointer equality shows that findCommand hands out the row in allCommands itself. A
        // duplicate id would make one of the two rows unreachable here.
        EXPECT_EQ(findCommand(c.id), &c);
        EXPECT_EQ(rangeOfCommand(c.id), nullptr) << "fixed command " << c.id << " inside a dynamic range";
    }
    // Id 0 has no row; commandName maps it to "无" by itself.
    EXPECT_EQ(findCommand(0), nullptr);

    // The &ranges[i] comparisons below hold only if ranges refers to the same storage that
    // findCommandRange and rangeOfCommand return pointers into.
    const auto ranges = commandRanges();
    for (size_t i = 0; i < ranges.size(); ++i) {
        // Ranges are inclusive at both ends, so first == last is a one-id range.
        EXPECT_LE(ranges[i].first, ranges[i].last) << ranges[i].name;
        EXPECT_EQ(findCommandRange(ranges[i].name), &ranges[i]);
        EXPECT_EQ(rangeOfCommand(ranges[i].first), &ranges[i]);
        EXPECT_EQ(rangeOfCommand(ranges[i].last), &ranges[i]);
        for (size_t j = i + 1; j < ranges.size(); ++j) {
            // Two inclusive ranges are disjoint exactly when one ends before the other begins.
            // Each pair is tested once, with j > i.
            EXPECT_TRUE(ranges[i].last < ranges[j].first || ranges[j].last < ranges[i].first)
                << ranges[i].name << " overlaps " << ranges[j].name;
        }
    }
    // Adjacent ids 25087 and 25088 fall in different ranges, and 25112 lies in none.
    EXPECT_EQ(rangeOfCommand(25088)->name, range::UndoClose);
    EXPECT_EQ(rangeOfCommand(25087)->name, range::GroupAdd);
    EXPECT_EQ(rangeOfCommand(25112), nullptr);
}

// Structural rules for every node of every layout: a command needs a table row and some text, and
// a popup needs a title and children. A dynamic list's text must name a known range.
TEST(MenuLayouts, EveryNodeIsResolvable) {
    for (const MenuLayout* layout : allLayouts()) {
        std::vector<const MenuLayout*> nodes;
        collectNodes(*layout, nodes);
        ASSERT_FALSE(nodes.empty());
        for (const MenuLayout* node : nodes) {
            switch (node->kind) {
            case Kind::Command: {
                const CommandInfo* info = findCommand(node->id);
                ASSERT_NE(info, nullptr) << "no table row for " << node->id;
                // Fails only when both the row and the node lack text; either one alone is enough
                // to show the item.
                EXPECT_FALSE(info->text.empty() && node->text.empty())
                    << "menu item without text: " << node->id;
                // A text of its own is only there when it differs from the table's.
                if (!node->text.empty()) {
                    EXPECT_NE(node->text, info->text) << node->id;
                }
                // displayText is what the menu shows, whichever of the two texts supplies it.
                EXPECT_FALSE(node->displayText().empty());
                break;
            }
            case Kind::Popup:
                EXPECT_FALSE(node->text.empty());
                EXPECT_FALSE(node->children.empty()) << node->text;
                break;
            case Kind::DynamicList:
                // For dynamic lists the text is a range name, not something shown, so it must
                // resolve through findCommandRange.
                EXPECT_NE(findCommandRange(node->text), nullptr) << node->text;
                break;
            case Kind::Separator:
                break;
            }
        }
        // Separators never start or end a popup, nor stand twice in a row.
        std::vector<const MenuLayout*> popups{layout};
        // The root layout is put into popups first, so its top-level children are checked by the
        // same separator rules.
        for (const MenuLayout* n : nodes) {
            if (n->kind == Kind::Popup)
                popups.push_back(n);
        }
        for (const MenuLayout* p : popups) {
            const auto& items = p->children;
            ASSERT_FALSE(items.empty());
            EXPECT_NE(items.front().kind, Kind::Separator) << p->text;
            EXPECT_NE(items.back().kind, Kind::Separator) << p->text;
            // Starts at 1 so that each item is compared with the one before it.
            for (size_t i = 1; i < items.size(); ++i) {
                EXPECT_FALSE(items[i].kind == Kind::Separator && items[i - 1].kind == Kind::Separator)
                    << p->text;
            }
        }
    }
}

// 0 stands for a separator.
std::vector<int> flatItems(const MenuLayout& menu) {
    std::vector<int> out;
    // Popups appear as -1 and are not descended into. Dynamic lists are left out, so only direct
    // commands, separators and submenus count.
    for (const MenuLayout& node : menu.children) {
        if (node.kind == Kind::Command)
            out.push_back(node.id);
        else if (node.kind == Kind::Separator)
            out.push_back(0);
        else if (node.kind == Kind::Popup)
            out.push_back(-1);
    }
    return out;
}

// The tray menu's order, separators included, is fixed as 23 entries. Several of its commands
// carry texts that differ from the main menu's.
TEST(TrayMenuLayout, ItemsSeparatorsAndOwnTexts) {
    const std::vector<int> expected = {32807, 32796, 0, 32853, 57664, 0, 33106, 33019, 0, 33015, 33013, 0,
                                       32780, 32936, 0, 32903, 32905, 0, 32845, 33103, 0, 32963, 57665};
    EXPECT_EQ(flatItems(trayMenuLayout()), expected);

    // texts is read with operator[], so an id missing from the tray yields an empty text and fails
    // the comparison instead of throwing.
    std::map<int, std::string_view> texts;
    for (const MenuLayout& node : trayMenuLayout().children) {
        if (node.kind == Kind::Command)
            texts[node.id] = node.displayText();
    }
    // The tray shows the accelerator after a tab. 链接列表 also gets a mnemonic here that the main
    // menu's label lacks.
    EXPECT_EQ(texts[cmd::LinkList], "链接列表(&L)...\tAlt+L");
    EXPECT_EQ(texts[cmd::AutoHideToolbars], "自动隐藏工具栏\tF12");
    EXPECT_EQ(texts[cmd::FillForm], "填充当前表单\tAlt+Q");
    EXPECT_EQ(texts[cmd::SaveForm], "保存当前表单\tAlt+1");
    // FullScreen has no text of its own here and shows the table's full row text.
    EXPECT_EQ(texts[cmd::FullScreen], "全屏显示(&F)\tF11");
    EXPECT_EQ(texts[cmd::NoStatusTextScrolling], "禁止状态栏滚动字符");
    // The main menu keeps its own wording of the same commands.
    EXPECT_EQ(commandLabel(cmd::LinkList), "链接列表...");
}

// Checks each drag menu's commands in order with their shown texts, plus the single submenu that
// some of them hold.
TEST(DragMenuLayouts, CommandsInOrderWithTheirTextsAndSubmenus) {
    struct Case {
        const MenuLayout* menu;
        std::vector<std::pair<int, std::string_view>> items; // id, shown text up to the tab
        // A child position counted as in FixedPositionsThatRunTimeListsRelyOn, separators
        // included. -1 skips the submenu check, as for the image menu.
        int submenuPosition;
        std::string_view submenuTitle;
        std::string_view submenuRange;
    };
    const std::vector<Case> cases = {
        {&dragImageMenuLayout(),
         {{33237, "显示图片(&H)"},
          {33184, "打开地址(&O)"},
          {33160, "显示地址(&S)"},
          {33182, "编辑地址(&E)..."},
          {33183, "复制地址(&C)"},
          {33163, "添加到过滤器(&F)..."}},
         -1,
         {},
         {}},
        {&dragLinkMenuLayout(),
         {{33184, "打开地址(&O)"},
          {33229, "打开(反面)"},
          {33185, "在前台打开"},
          {33203, "在后台打开"},
          {33186, "在 IE 中打开(&I)"},
          {33170, "打开指向的地址(&J)"},
          {33230, "打开Ftp地址(&F)"},
          {33193, "添加到收集器"},
          {33163, "添加到过滤器(&F)..."},
          {33191, "添加到收藏夹(&A)..."},
          {33245, "编辑图片地址(&M) ..."},
          {33182, "编辑地址(&U) ..."},
          {33183, "复制地址"},
          {33181, "编辑文本(&E)..."},
          {33187, "复制文本(&C)"}},
         11,
         "添加到群组(&G)",
         range::GroupAdd},
        {&dragTextMenuLayout(),
         {{33184, "打开"},
          {33229, "打开(反面)"},
          {33185, "在前台打开"},
          {33203, "在后台打开"},
          {33186, "在 IE 中打开(&I)"},
          {33190, "打开所选链接(&L)"},
          {33230, "打开Ftp地址(&F)"},
          {33192, "添加到收集器"},
          {33163, "添加到过滤器..."},
          {33175, "搜索"},
          {33188, "高亮(&H)"},
          {33189, "页内查找"},
          {33180, "保存文本(&T)... "},
          {33179, "自动保存文本(&A)"},
          {33181, "编辑文本(&E)..."},
          {33187, "复制文本(&C)"}},
         14,
         "所有搜索引擎(&S)",
         range::DragSearchEngines},
    };
    // Compared with the whole displayText, so an accelerator suffix or a trailing space, as in
    // "保存文本(&T)... ", must match exactly.
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string_view>> shown;
        for (const MenuLayout& node : c.menu->children) {
            if (node.kind == Kind::Command)
                shown.emplace_back(node.id, node.displayText());
        }
        EXPECT_EQ(shown, c.items) << c.menu->text;
        if (c.submenuPosition >= 0) {
            const MenuLayout* sub = popupAt(*c.menu, {c.submenuPosition});
            ASSERT_NE(sub, nullptr) << c.menu->text;
            EXPECT_EQ(sub->text, c.submenuTitle);
            // The submenu holds nothing but the placeholder that its owner fills.
            ASSERT_EQ(sub->children.size(), 1u);
            EXPECT_EQ(sub->children[0].kind, Kind::DynamicList);
            EXPECT_EQ(sub->children[0].text, c.submenuRange);
        }
    }
}

// The tab menu must offer the tab-targeted commands and none of their active-page twins. It must
// also carry the group submenu with its list.
TEST(TabMenuLayout, HoldsTheTabCommandsAndTheGroupSubmenu) {
    const std::vector<int> ids = commandIdsOf(tabMenuLayout());
    // Only presence matters here, so ids are gathered into a set.
    const std::set<int> present(ids.begin(), ids.end());
    for (int id : {cmd::NewWindowFromTab, cmd::CloseTab, cmd::CloseAllButTarget, cmd::CloseAllLeft,
                   cmd::CloseAllRight, cmd::LockTab, cmd::ProtectTab, cmd::MarkTab, cmd::BlockSelfRefreshTab,
                   cmd::AddTabToFavorites, cmd::AssignTabAlias}) {
        EXPECT_EQ(present.count(id), 1u) << id;
    }
    // The main-menu variants act on the active page; the tab menu must not offer them.
    for (int id :
         {cmd::Close, cmd::CloseAllButActive, cmd::Lock, cmd::Protect, cmd::Mark, cmd::BlockSelfRefresh})
        EXPECT_EQ(present.count(id), 0u) << id;

    bool groupList = false;
    // groupList is set only by a popup with this exact title whose only child is the GroupAdd
    // list. If the title recurred, the last such popup would decide.
    for (const MenuLayout& node : tabMenuLayout().children) {
        if (node.kind == Kind::Popup && node.text == "添加到群组(&G)")
            groupList = node.children.size() == 1 && node.children[0].kind == Kind::DynamicList &&
                        node.children[0].text == range::GroupAdd;
    }
    EXPECT_TRUE(groupList);
}

} // namespace
} // namespace tarnel
