/*
 * Drives DialogAddToFav directly. It builds the dialog with a page address, folders and one
 * command id, finds the child widgets by their ctrlId property, edits them and reads the result
 * through choice().
 */
#include "lists/qt/DialogAddToFav.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarnel {
namespace {

// Returns the first child of type W whose ctrlId property equals id, or nullptr.
template <class W> W* byId(QWidget* dialog, int id) {
    for (W* w : dialog->findChildren<W*>())
        if (w->property("ctrlId").toInt() == id)
            return w;
    return nullptr;
}

TEST(DialogAddToFavTest, TheNameIsProposedFromTheTitleAndOnlyAUsableNameIsAccepted) {
    DialogAddToFav dialog("http://site/path/page", "http://site/path/page", {"收藏夹", "收藏夹\\News"}, 0,
                          0x10, {32779}, nullptr);
    auto* name = byId<QLineEdit>(&dialog, 1016);
    auto* folder = byId<QComboBox>(&dialog, 1004);
    auto* command = byId<QComboBox>(&dialog, 1017);
    auto* own = byId<QCheckBox>(&dialog, 1203);
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(name && folder && command && own && ok);
    // The proposed name is the last path segment of the address.
    EXPECT_EQ(name->text(), "page");
    EXPECT_TRUE(ok->isEnabled());

    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {{"..", false, ""},    {".hidden", false, ""},    {"", false, ""},
                 {"a/b", true, "a_b"}, {"x\\y:z", true, "x_y_z"}, {"  News  ", true, "News"}};
    for (const Case& c : cases) {
        name->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(ok->isEnabled(), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(dialog.choice().name, c.stored) << c.typed;
        }
    }

    // The folder, the page's own scheme and the command after loading come back as chosen.
    folder->setCurrentIndex(1);
    command->setCurrentIndex(1);
    // property stays -1 until the page's own checkbox is ticked.
    EXPECT_EQ(dialog.choice().property, -1);
    own->setChecked(true);
    const DialogAddToFav::Choice c = dialog.choice();
    EXPECT_EQ(c.folder, 1);
    // Index 1 yields the one command id passed in, so index 0 carries no command.
    EXPECT_EQ(c.autoRunCmd, 32779);
    EXPECT_NE(c.property, -1);
    EXPECT_EQ(c.url, "http://site/path/page");
}

} // namespace
} // namespace tarnel
