/*
 * Tests how the language layer rewrites Qt widgets: dialog controls by a "ctrlId" property looked
 * up in a named section, menu commands by the id in their action data, and popups by "X" position
 * paths, plus the translated message box and the button text taken from a command name. The
 * fixture writes a small language file, switches the singleton Lang on and loads the file;
 * teardown switches it off and loads an empty file, so each test starts from the same state. Each
 * test builds fresh widgets in Chinese and checks which texts changed and which stayed built in.
 */
#include "lang/Lang.h"
#include "lang/qt/LangUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace tarnel {
namespace {

using test::TempDir;

// Values hold escaped line breaks: the test expects "\r\n" in a value to become one "\n", and for
// the combo box the value lists its items after a leading "\n", two items in place of the three
// built in; in the menu section X1 names the separator's position, and 33209 sits only under
// [MenuTab].
const std::string kLanguageFile = "; test translation\r\n"
                                  "[DialogStartProp]\r\n"
                                  "Caption=Startup\r\n"
                                  "1105=Blank\\r\\npage\r\n"
                                  "1106=IE home page\r\n"
                                  "1200=\\nOne\\nTwo\r\n"
                                  "1300=On start\r\n"
                                  "[StringGeneral]\r\n"
                                  "1=OK\r\n"
                                  "[StringTable]\r\n"
                                  "133=Really quit?\\r\\nSure?\r\n"
                                  "[MenuMain]\r\n"
                                  "32891=New &Window\\tCtrl+N\r\n"
                                  "X1=Wrong: position 1 is the separator\r\n"
                                  "X2=&Tools\r\n"
                                  "X2X0=&Proxy\r\n"
                                  "32829=Use proxy\r\n"
                                  "[MenuTab]\r\n"
                                  "33209=Wrong section\r\n";

// The start page of the options dialog in miniature: controls nested in a group box, a standard
// button, a combo box and a separate window parented to it.
struct StartDialog {
    // The inner dialog's label carries the same id 1105 as the outer one, and the test expects it
    // to stay Chinese, so a separate window parented to the dialog is not rewritten; the untagged
    // label has no id and must stay as built.
    StartDialog() {
        dialog.setWindowTitle(QStringLiteral("启动"));
        auto* layout = new QVBoxLayout(&dialog);
        label = new QLabel(QStringLiteral("空白页"));
        label->setProperty("ctrlId", 1105);
        layout->addWidget(label);
        group = new QGroupBox(QStringLiteral("启动时打开"));
        group->setProperty("ctrlId", 1300);
        auto* groupLayout = new QVBoxLayout(group);
        radio = new QRadioButton(QStringLiteral("IE 的当前主页"));
        radio->setProperty("ctrlId", 1106);
        groupLayout->addWidget(radio);
        layout->addWidget(group);
        combo = new QComboBox;
        combo->setProperty("ctrlId", 1200);
        combo->addItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
        // The index is set before the signal is connected, so only changes made by the translation
        // would be counted in comboSignals.
        combo->setCurrentIndex(1);
        layout->addWidget(combo);
        ok = new QPushButton(QStringLiteral("确定"));
        ok->setProperty("ctrlId", 1);
        layout->addWidget(ok);
        untagged = new QLabel(QStringLiteral("无编号"));
        layout->addWidget(untagged);
        inner = new QDialog(&dialog);
        innerLabel = new QLabel(QStringLiteral("空白页"), inner);
        innerLabel->setProperty("ctrlId", 1105);
        QObject::connect(combo, &QComboBox::currentIndexChanged, [this] { ++comboSignals; });
    }

    QDialog dialog;
    QLabel* label;
    QGroupBox* group;
    QRadioButton* radio;
    QComboBox* combo;
    QPushButton* ok;
    QLabel* untagged;
    QDialog* inner;
    QLabel* innerLabel;
    int comboSignals = 0;
};

// A main-menu shape: command, separator, popup holding a nested popup and a command.
struct MainMenu {
    // Top-level positions are 0 for New Window, 1 for the separator and 2 for Tools, which is why
    // the file names Tools "X2" and its Proxy popup "X2X0".
    MainMenu() {
        newWindow = menu.addAction(QStringLiteral("新建 Tarnel(&W)"));
        newWindow->setData(32891);
        menu.addSeparator();
        tools = menu.addMenu(QStringLiteral("工具(&T)"));
        proxy = tools->addMenu(QStringLiteral("代理(&P)"));
        useProxy = proxy->addAction(QStringLiteral("使用代理"));
        useProxy->setData(32829);
        language = tools->addAction(QStringLiteral("选择界面语言(&L)..."));
        // 33209 has an entry only under [MenuTab], so TranslateMenu with "MenuMain" has to leave
        // this action unchanged.
        language->setData(33209);
        noId = tools->addAction(QStringLiteral("没有命令"));
    }

    QMenu menu;
    QAction* newWindow;
    QMenu* tools;
    QMenu* proxy;
    QAction* useProxy;
    QAction* language;
    QAction* noId;
};

class LangUiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TempDir::writeFile(dir / "test.lng", kLanguageFile);
        // The flag is set before the file is loaded; TearDown undoes both, since Lang is shared by
        // every test in the process.
        Lang::instance().SetLanguageActive(true);
        ASSERT_TRUE(Lang::instance().LoadLanguageFile(dir / "test.lng"));
    }
    void TearDown() override {
        Lang::instance().SetLanguageActive(false);
        Lang::instance().LoadLanguageFile({});
    }

    TempDir dir;
};

TEST_F(LangUiTest, TranslatesDialogControlsByTheirIds) {
    StartDialog d;
    TranslateDialog(&d.dialog, "DialogStartProp");

    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("Startup"));
    // The escaped "\r\n" from the file arrives as a single "\n".
    EXPECT_EQ(d.label->text(), QStringLiteral("Blank\npage"));
    EXPECT_EQ(d.group->title(), QStringLiteral("On start"));
    EXPECT_EQ(d.radio->text(), QStringLiteral("IE home page"));
    // The file's dialog section has no key 1, so this "OK" can only come from [StringGeneral].
    EXPECT_EQ(d.ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.untagged->text(), QStringLiteral("无编号"));
    EXPECT_EQ(d.innerLabel->text(), QStringLiteral("空白页"));

    ASSERT_EQ(d.combo->count(), 2);
    EXPECT_EQ(d.combo->itemText(0), QStringLiteral("One"));
    EXPECT_EQ(d.combo->itemText(1), QStringLiteral("Two"));
    // The items are replaced, yet the current index stays 1 and no currentIndexChanged signal is
    // emitted.
    EXPECT_EQ(d.combo->currentIndex(), 1);
    EXPECT_EQ(d.comboSignals, 0);
}

TEST_F(LangUiTest, TranslatesMenuCommandsAndPopupsByPath) {
    MainMenu m;
    TranslateMenu(&m.menu, "MenuMain");

    EXPECT_EQ(m.newWindow->text(), QStringLiteral("New &Window\tCtrl+N"));
    // The popup keeps its submenu and the submenu's items.
    EXPECT_EQ(m.tools->menuAction()->text(), QStringLiteral("&Tools"));
    // The popup is still the same QMenu at position 2, so translation only changes the action's
    // text and keeps the action in place.
    EXPECT_EQ(m.menu.actions().at(2)->menu(), m.tools);
    ASSERT_EQ(m.tools->actions().size(), 3);
    EXPECT_EQ(m.proxy->menuAction()->text(), QStringLiteral("&Proxy"));
    EXPECT_EQ(m.useProxy->text(), QStringLiteral("Use proxy"));
    EXPECT_EQ(m.useProxy->data().toInt(), 32829);
    EXPECT_EQ(m.language->text(), QStringLiteral("选择界面语言(&L)..."));
    EXPECT_EQ(m.noId->text(), QStringLiteral("没有命令"));
}

TEST_F(LangUiTest, MenuBarSubmenusAreKeyedUnderTheirButton) {
    // This file replaces the one loaded in SetUp; under a menu bar, X0 is the first bar button and
    // X0X0 the first entry inside it.
    TempDir::writeFile(dir / "bar.lng", "[MenuMain]\r\n"
                                        "X0=&File\r\n"
                                        "X0X0=&New\r\n"
                                        "X0X2=&Save\r\n"
                                        "X1=&Tools\r\n"
                                        "X1X0=&Proxy\r\n"
                                        "X1X0X1=&Lists\r\n"
                                        "32829=Use proxy\r\n");
    ASSERT_TRUE(Lang::instance().LoadLanguageFile(dir / "bar.lng"));

    // File: New (0), a separator (1), Save (2). Tools: Proxy (0) holding a command and Lists (1),
    // then Refresh (1), which the file leaves as it is.
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("文件(&F)"));
    QMenu* newMenu = file->addMenu(QStringLiteral("新建(&N)"));
    file->addSeparator();
    // With a separator at position 1, Save is reached as X0X2, and Lists as X1X0X1 because it
    // comes after the command inside Proxy.
    QMenu* save = file->addMenu(QStringLiteral("保存(&M)"));
    QMenu* tools = bar.addMenu(QStringLiteral("工具(&T)"));
    QMenu* proxy = tools->addMenu(QStringLiteral("代理(&P)"));
    QAction* useProxy = proxy->addAction(QStringLiteral("使用代理"));
    useProxy->setData(32829);
    QMenu* lists = proxy->addMenu(QStringLiteral("列表"));
    QMenu* refresh = tools->addMenu(QStringLiteral("自动刷新(&R)"));

    TranslateMenuBar(&bar);

    const struct {
        QAction* action;
        QString text;
    } expected[] = {
        {file->menuAction(), QStringLiteral("&File")},
        {newMenu->menuAction(), QStringLiteral("&New")},
        {save->menuAction(), QStringLiteral("&Save")},
        {tools->menuAction(), QStringLiteral("&Tools")},
        {proxy->menuAction(), QStringLiteral("&Proxy")},
        {lists->menuAction(), QStringLiteral("&Lists")},
        {useProxy, QStringLiteral("Use proxy")},
        {refresh->menuAction(), QStringLiteral("自动刷新(&R)")},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.action->text(), e.text) << e.text.toStdString();
}

TEST_F(LangUiTest, NothingChangesWhileTheLayerIsOff) {
    // The flag alone decides, even with a file still in memory.
    Lang::instance().SetLanguageActive(false);
    StartDialog d;
    MainMenu m;
    TranslateDialog(&d.dialog, "DialogStartProp");
    TranslateMenu(&m.menu, "MenuMain");

    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("启动"));
    EXPECT_EQ(d.label->text(), QStringLiteral("空白页"));
    EXPECT_EQ(d.group->title(), QStringLiteral("启动时打开"));
    EXPECT_EQ(d.ok->text(), QStringLiteral("确定"));
    ASSERT_EQ(d.combo->count(), 3);
    EXPECT_EQ(d.combo->itemText(0), QStringLiteral("甲"));
    EXPECT_EQ(m.newWindow->text(), QStringLiteral("新建 Tarnel(&W)"));
    EXPECT_EQ(m.tools->menuAction()->text(), QStringLiteral("工具(&T)"));
    EXPECT_EQ(m.useProxy->text(), QStringLiteral("使用代理"));
}

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::StandardButton result = QMessageBox::NoButton;
};

// Shows the box for string id and answers it with reply once it is up.
ShownBox answerBox(int id, QMessageBox::StandardButton reply) {
    ShownBox shown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        shown.title = box->windowTitle();
        shown.text = box->text();
        box->button(reply)->click();
    });
    poll.start();
    shown.result = LangMessageBox(nullptr, id, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    return shown;
}

TEST_F(LangUiTest, MessageBoxShowsTheStringAndReturnsTheClickedButton) {
    const ShownBox translated = answerBox(133, QMessageBox::No);
    // The title is "Tarnel" while the text is string 133 from [StringTable], with its escaped line
    // break turned into "\n".
    EXPECT_EQ(translated.title, QStringLiteral("Tarnel"));
    EXPECT_EQ(translated.text, QStringLiteral("Really quit?\nSure?"));
    EXPECT_EQ(translated.result, QMessageBox::No);

    // With the layer off and no file loaded, the same id must give the built-in text.
    Lang::instance().SetLanguageActive(false);
    Lang::instance().LoadLanguageFile({});
    const ShownBox builtIn = answerBox(133, QMessageBox::Yes);
    EXPECT_EQ(builtIn.text, QStringLiteral("您真的要退出 Tarnel 吗?"));
    EXPECT_EQ(builtIn.result, QMessageBox::Yes);
}

} // namespace
// Built-in names cut at the "(&" mnemonic and drop the tab with its shortcut and any trailing
// dots, as the full menu texts in the trailing comments show; a name with none of these comes back
// as it is.
TEST(CommandButtonText, DropsKeysMnemonicsAndDots) {
    // The built-in names: the layer is off.
    EXPECT_EQ(CommandButtonText(32787), QStringLiteral("后退"));         // "后退(&B)\tAlt+Left"
    EXPECT_EQ(CommandButtonText(32807), QStringLiteral("Tarnel 选项"));  // "Tarnel 选项(&W)..."
    EXPECT_EQ(CommandButtonText(32925), QStringLiteral("自定义"));       // "自定义(&C)..."
    EXPECT_EQ(CommandButtonText(33119), QStringLiteral("启用默认皮肤")); // no mnemonic at all
}

} // namespace tarnel
