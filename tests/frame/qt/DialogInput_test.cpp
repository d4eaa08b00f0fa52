/*
 * Exercises the input dialog and the two option pages through their widgets. Children are found by
 * their "ctrlId" property and buttons are clicked as a user would. Results are then read back from
 * the dialog's text, its editor, the clipboard, the file system and the combo boxes. The last test
 * switches the shared language singleton on, loads a file and switches it off again, so only the
 * pages built in between see the loaded texts.
 */
#include "frame/qt/DialogInput.h"
#include "frame/qt/TabProp.h"
#include "frame/qt/WindowProp.h"
#include "lang/Lang.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace tarnel {
namespace {

using test::TempDir;

// Returns the first child of type T whose "ctrlId" property equals id, or null when none does. A
// child without the property converts to 0, so an id of 0 would also match such a child.
template <class T> T* byCtrlId(QWidget* root, int id) {
    for (T* w : root->findChildren<T*>())
        if (w->property("ctrlId").toInt() == id)
            return w;
    return nullptr;
}

// Collects the item texts in index order, so a whole list can be compared in one expectation.
QStringList items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

TEST(DialogInputUi, UpClimbsToTheParentAddressAndCopyTakesTheSelection) {
    DialogInput dialog(QStringLiteral("输入地址:"), QStringLiteral("http://example.com/a/b/c.htm"),
                       DialogInput::Mode::Address);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("输入"));
    EXPECT_EQ(byCtrlId<QLabel>(&dialog, DialogInput::kPromptId)->text(), QStringLiteral("输入地址:"));
    auto* up = byCtrlId<QPushButton>(&dialog, DialogInput::kUpId);
    auto* copy = byCtrlId<QPushButton>(&dialog, DialogInput::kCopyId);
    EXPECT_EQ(up->text(), QStringLiteral("上级地址(&U)"));
    EXPECT_EQ(copy->text(), QStringLiteral("复制所选内容(&C)"));

    up->click();
    EXPECT_EQ(dialog.text(), QStringLiteral("http://example.com/a/b/"));
    EXPECT_EQ(dialog.editor()->textCursor().selectedText(), dialog.text());

    // A part selected: only that part; nothing selected: everything. Either way the box closes.
    QTextCursor cursor = dialog.editor()->textCursor();
    cursor.setPosition(7);
    cursor.setPosition(18, QTextCursor::KeepAnchor);
    dialog.editor()->setTextCursor(cursor);
    // The dialog is shown first, so the hidden state checked after the copy proves the button
    // closed it rather than that it was never open.
    dialog.show();
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("example.com"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    // The clipboard still holds the host at this point, so finding the full address afterwards
    // proves the second copy wrote it.
    cursor.clearSelection();
    dialog.editor()->setTextCursor(cursor);
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://example.com/a/b/"));
}

TEST(DialogInputUi, UpSavesTheTextUnderItsSuggestedNameInTextMode) {
    TempDir dir;
    DialogInput dialog(QStringLiteral("输入名称:"), QStringLiteral("会议记录\n第二行"),
                       DialogInput::Mode::Text);
    QString suggested;
    // The chooser stands in for the file dialog, so no window opens. It records the name offered
    // and returns a path inside the temporary folder. The name expected is the text's first line.
    dialog.setSaveFileChooser([&](QWidget*, const QString& name) {
        suggested = name;
        return QString::fromStdString((dir / "saved.txt").string());
    });
    byCtrlId<QPushButton>(&dialog, DialogInput::kUpId)->click();
    EXPECT_EQ(suggested, QStringLiteral("会议记录"));
    EXPECT_EQ(TempDir::readFile(dir / "saved.txt"), "会议记录\n第二行");
    EXPECT_EQ(dialog.text(), QStringLiteral("会议记录\n第二行"));

    // Cancelling the file choice writes nothing.
    dialog.setSaveFileChooser([](QWidget*, const QString&) { return QString(); });
    byCtrlId<QPushButton>(&dialog, DialogInput::kUpId)->click();
    // The earlier save went to "saved.txt". This only checks that no file under the suggested name
    // appears when the chooser returns an empty string.
    EXPECT_FALSE(std::filesystem::exists(dir / "会议记录.txt"));
}

TEST(OptionsListsUi, ShowTheChineseNamesAndTakeALanguageFilesTexts) {
    {
        WindowProp window;
        EXPECT_EQ(items(byCtrlId<QComboBox>(&window, 1104)),
                  (QStringList{"空白页", "-----", "主页", "从剪贴板", "-----", "所选字符", "所选链接",
                               "-----", "当前页", "当前父页面", "当前根页面"}));
        TabProp tabs;
        EXPECT_EQ(items(byCtrlId<QComboBox>(&tabs, 1166)),
                  (QStringList{"无", "关闭", "另存为", "保存 HTML", "自动保存", "锁定标签", "刷新",
                               "自动保存(分类)"}));
        EXPECT_EQ(items(byCtrlId<QComboBox>(&tabs, 1179)), items(byCtrlId<QComboBox>(&tabs, 1166)));
    }

    TempDir dir;
    // The file holds a comment line and a string table with two entries, in CRLF lines. Only those
    // entries replace built-in texts, which is why item 2 keeps its own wording below.
    TempDir::writeFile(dir / "t.lng", "; x\r\n[StringTable]\r\n62214=Blank Page\r\n62223=Close Window\r\n");
    Lang::instance().SetLanguageActive(true);
    ASSERT_TRUE(Lang::instance().LoadLanguageFile(dir / "t.lng"));
    WindowProp window;
    TabProp tabs;
    // The language is switched off and an empty path is loaded before the checks. The pages built
    // above still show the file's texts, so they take their texts when they are constructed.
    Lang::instance().SetLanguageActive(false);
    Lang::instance().LoadLanguageFile({});
    EXPECT_EQ(byCtrlId<QComboBox>(&window, 1104)->itemText(0), QStringLiteral("Blank Page"));
    EXPECT_EQ(byCtrlId<QComboBox>(&window, 1104)->itemText(2), QStringLiteral("主页"));
    EXPECT_EQ(byCtrlId<QComboBox>(&tabs, 1167)->itemText(1), QStringLiteral("Close Window"));
}

} // namespace
} // namespace tarnel
