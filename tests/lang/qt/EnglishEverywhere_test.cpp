// With the shipped English file, no window, menu or dialog of the program shows a Chinese text.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "chrome/qt/TrayIcon.h"
#include "filter/qt/PopupAddressDialog.h"
#include "frame/qt/DialogInput.h"
#include "frame/qt/DialogPassword.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "frame/qt/TabBar.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/GroupEntry.h"
#include "lists/qt/DialogGroupUrl.h"
#include "lists/qt/DialogInputAlias.h"
#include "main/qt/Composition.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarnel {
namespace {

using test::TempDir;

// Texts that stay Chinese in every language, each with its reason.
const QStringList kNotTranslated = {
    QStringLiteral("简体中文"), // the language list names each language in its own words
};

// Scans the text one UTF-16 unit at a time and returns true at the first unit inside the CJK
// symbol through unified ideograph range, the compatibility ideographs or the halfwidth and
// fullwidth forms, so a lone fullwidth bracket such as 0xFF08 in otherwise English text counts; an
// empty text gives false.
bool hasCjk(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Adds "ClassName: text" only for text with such a character that is not, as a whole string, one
// of kNotTranslated; a label reading "简体中文 (default)" would still be reported, and the class name
// comes from where, so menu entries are reported under their menu's class.
void note(QStringList& out, const QObject* where, const QString& text) {
    if (hasCjk(text) && !kNotTranslated.contains(text))
        out << QStringLiteral("%1: %2").arg(QLatin1String(where->metaObject()->className()), text);
}

// Walks a menu depth first: its title, then each visible, non-separator action, descending into
// submenus, because hidden actions never appear on screen.
void menuTexts(const QMenu* menu, QStringList& out) {
    note(out, menu, menu->title());
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        note(out, menu, action->text());
        // A submenu's name is noted once here as the action text and again as the submenu's title,
        // since Qt keeps the two equal; listed() folds such pairs into one line.
        if (const QMenu* sub = action->menu())
            menuTexts(sub, out);
    }
}

// Every Chinese text window shows: its title, and the texts of the descendants that are shown with it.
QStringList chineseTexts(QWidget* window) {
    QStringList out;
    note(out, window, window->windowTitle());
    // findChildren returns every descendant, not just direct children; isVisibleTo(window) keeps
    // those that would show with the window, so a dialog that was never shown can still be
    // checked, and hidden controls and closed popup menus are left out.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        // A widget is read as exactly one of these four kinds; for a line edit only the
        // placeholder counts, not the text typed into it.
        if (auto* label = qobject_cast<QLabel*>(w))
            note(out, w, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            note(out, w, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            note(out, w, group->title());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            note(out, w, edit->placeholderText());
        // These item-bearing widgets are checked apart from the chain above, and every item counts
        // whether or not it is the current one.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                note(out, w, combo->itemText(i));
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                note(out, w, tabs->tabText(i));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                note(out, w, list->item(i)->text());
        // Only the header row of a tree is read, one text per column; tree items themselves are
        // not looked at.
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (int c = 0; c < tree->columnCount(); ++c)
                note(out, w, tree->headerItem()->text(c));
        // The bar's menus are hidden popups that the visibility filter drops, so they are reached
        // here through the bar's actions instead.
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (const QAction* action : bar->actions()) {
                note(out, w, action->text());
                if (const QMenu* menu = action->menu())
                    menuTexts(menu, out);
            }
    }
    return out;
}

// What a modal window showed: its class and its Chinese texts.
struct Shown {
    // The class name of the modal widget that appeared; it stays empty if open returned without
    // one ever showing up.
    QString window;
    QStringList chinese;
};

// Runs open, which brings up a modal window and waits for it; looks at the window with check once it is up,
// then closes it.
Shown whileModal(const std::function<void()>& open,
                 const std::function<QStringList(QWidget*)>& check = chineseTexts) {
    Shown shown;
    // open() blocks in the modal window's event loop, so the timer has to be running before it is
    // called; every 10 ms the timer looks for a modal widget until one appears.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        poll.stop();
        shown.window = QLatin1String(w->metaObject()->className());
        // The check runs while the window is still up, which lets optionsTexts switch pages before
        // the window is closed.
        shown.chinese = check(w);
        // Rejecting a QDialog ends its exec() loop, which lets open() return; other modal widgets
        // are simply closed.
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    });
    poll.start();
    open();
    return shown;
}

// Every page of the options dialog, each shown in turn.
QStringList optionsTexts(QWidget* window) {
    auto* dialog = qobject_cast<OptionsDialog*>(window);
    // Returning one entry instead of an empty list makes the caller's comparison against "" fail,
    // and the message names the wrong window.
    if (!dialog)
        return {QStringLiteral("not the options dialog")};
    QStringList out;
    for (int i = 0; i < dialog->pageCount(); ++i) {
        // Only the current page's controls pass the visibility test, so each page has to be
        // brought forward before it is scanned.
        dialog->showPage(i);
        out << chineseTexts(dialog);
    }
    return out;
}

// The texts found, one a line, for a readable failure.
std::string listed(QStringList texts) {
    // The list is taken by value, so removing duplicates touches only this copy; an empty list
    // joins to "", which is what every test expects.
    texts.removeDuplicates();
    return texts.join(QLatin1Char('\n')).toStdString();
}

class EnglishEverywhere : public ::testing::Test {
  protected:
    void SetUp() override {
        // Written before the application is built, so start-up reads these settings from the
        // temporary profile.
        TempDir::writeFile(dir_ / "User" / "Tarnel.ini", "[Settings]\nConfirmExit=0\nSilent=1\n");
        CommandLine cl;
        cl.profileDir = dir_.path().string();
        cl.languageFile = std::string(TARNEL_SOURCE_DIR) + "/Resource/lang/English.lng";
        // The static_cast in the last line of SetUp relies on makeMainFrame producing a
        // CMainFrame.
        app_ = std::make_unique<CTarnelApp>(cl, makeMainFrame);
        ASSERT_TRUE(app_->InitInstance());
        ASSERT_TRUE(Lang::instance().LanguageActive());
        QCoreApplication::processEvents(); // the second start-up phase
        frame_ = static_cast<CMainFrame*>(app_->mainFrame());
    }
    void TearDown() override {
        // Lang is a process-wide singleton, so after the app is gone the layer is switched off and
        // an empty file is loaded, letting the next test start from the built-in strings.
        if (frame_ && frame_->isVisible())
            frame_->closeUnattended();
        app_->ExitInstance();
        app_.reset();
        Lang::instance().SetLanguageActive(false);
        Lang::instance().LoadLanguageFile({});
    }

    TempDir dir_;
    std::unique_ptr<CTarnelApp> app_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(EnglishEverywhere, TheMainWindowAndItsMenus) {
    EXPECT_EQ(listed(chineseTexts(frame_)), "");

    // The tab menu as a right click on the first tab brings it up.
    auto* tabs = frame_->findChild<CTabBar*>();
    ASSERT_TRUE(tabs);
    // Emitting the signal directly stands in for the right click; the open menu is then picked out
    // as a visible top-level QMenu.
    emit tabs->contextMenuRequested(0, frame_->mapToGlobal(QPoint(20, 20)));
    QMenu* tabMenu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            tabMenu = menu;
    ASSERT_TRUE(tabMenu);
    QStringList chinese;
    menuTexts(tabMenu, chinese);
    EXPECT_EQ(listed(chinese), "");
    // Closed here so that no later lookup of visible menus finds it again.
    tabMenu->close();

    // The tray menu as the tray icon gets it (this platform may have no tray to show it in).
    std::unique_ptr<QMenu> tray(TrayIcon::makeMenu(*frame_));
    chinese.clear();
    menuTexts(tray.get(), chinese);
    EXPECT_EQ(listed(chinese), "");
}

TEST_F(EnglishEverywhere, EveryDialogACommandOpens) {
    const struct {
        int command;
        const char* window;
        std::function<QStringList(QWidget*)> check;
    } cases[] = {
        {cmd::Options, "tarnel::OptionsDialog", optionsTexts},
        {cmd::Open, "tarnel::DialogOpen", chineseTexts},
        {cmd::SetupShortcutKeys, "tarnel::DialogKey", chineseTexts},
        {cmd::SetupAliases, "tarnel::DialogAlias", chineseTexts},
        {cmd::SetupGroups, "tarnel::DialogGroup", chineseTexts},
        {cmd::SaveAllAsGroup, "tarnel::DialogGroupSelect", chineseTexts},
        {cmd::PageManager, "tarnel::DialogPageManager", chineseTexts},
        {cmd::SelectLanguage, "tarnel::DialogLanguage", chineseTexts},
        {cmd::SetupSearchEngines, "tarnel::DialogSearch", chineseTexts},
        {cmd::SetRefreshInterval, "QInputDialog", chineseTexts},
        {cmd::SetupExtensionTools, "tarnel::DialogExternal", chineseTexts},
        {cmd::FormDataSetup, "tarnel::DialogFormData", chineseTexts},
    };
    for (const auto& c : cases) {
        // The command id streamed after each expectation labels the failure, so one bad dialog
        // does not hide the others in the table.
        const Shown shown = whileModal([&] { frame_->runCommand(c.command); }, c.check);
        EXPECT_EQ(shown.window, QLatin1String(c.window)) << c.command;
        EXPECT_EQ(listed(shown.chinese), "") << c.command;
    }
}

TEST_F(EnglishEverywhere, DialogsOpenedFromOtherDialogsAndPages) {
    const std::function<QDialog*()> makers[] = {
        [] {
            return new DialogInput(LangString(str::kPromptAddress), QStringLiteral("https://example.com/a/"),
                                   DialogInput::Mode::Address);
        },
        [] { return new DialogPassword(LangString(str::kPasswordPrompt), true); },
        [] { return new DialogInputAlias({}, {}); },
        [] { return new DialogGroupUrl(GroupEntry{}, true, 0); },
        [] {
            return new PopupAddressDialog(PopupAddressDialog::confirmForm(),
                                          QStringLiteral("http://a.example/"));
        },
        [] {
            return new PopupAddressDialog(PopupAddressDialog::addToListForm(),
                                          QStringLiteral("http://a.example/"));
        },
    };
    for (const auto& make : makers) {
        // Each dialog is built without being shown or exec'd and is deleted at the end of its
        // iteration.
        std::unique_ptr<QDialog> dialog(make());
        EXPECT_EQ(listed(chineseTexts(dialog.get())), "") << dialog->metaObject()->className();
    }
}

TEST_F(EnglishEverywhere, TheLinkListWindow) {
    // The list is of the active page's links.
    frame_->runCommand(cmd::NewBlankPage);
    ASSERT_TRUE(frame_->activeChild());
    ASSERT_TRUE(frame_->runCommand(cmd::LinkList));
    QWidget* window = frame_->findChild<QWidget*>(QStringLiteral("LinkListWindow"));
    ASSERT_TRUE(window);
    EXPECT_EQ(listed(chineseTexts(window)), "");
}

TEST_F(EnglishEverywhere, TheCollectorWindow) {
    ASSERT_TRUE(frame_->runCommand(cmd::Collector));
    QWidget* window = frame_->findChild<QWidget*>(QStringLiteral("collector"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Text, Output and Script Collector"));
    EXPECT_EQ(listed(chineseTexts(window)), "");
}

TEST_F(EnglishEverywhere, TheCheckSeesAChineseTextWhereTheFileHasNone) {
    // The same checks on a dialog whose texts stay built in (no language section, no ids).
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Plain"));
    // The self-check expects the group box title, then only the combo item that has Chinese, while
    // the hidden label and the exempt language name are left out; the order follows findChildren's
    // depth-first walk of box, combo, hidden label, last label.
    auto* box = new QGroupBox(QStringLiteral("常规"), &dialog);
    auto* combo = new QComboBox(box);
    combo->addItems({QStringLiteral("One"), QStringLiteral("两个")});
    auto* hidden = new QLabel(QStringLiteral("隐藏"), &dialog);
    hidden->hide();
    new QLabel(QStringLiteral("简体中文"), &dialog);
    EXPECT_EQ(listed(chineseTexts(&dialog)), "QGroupBox: 常规\nQComboBox: 两个");
}

} // namespace
} // namespace tarnel
