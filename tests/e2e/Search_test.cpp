// The search bar and the find bar with real keys and clicks: the ticked engines' result pages requested
// from a local server, the keyword history, and finding and highlighting a word in a served page.
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/MenuBuilder.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

// Fixture with a local server for the engines' result pages and an engine list written before
// start. The helpers reach the search box, the find bar and the page's selection and highlight
// marks, by object name or by a script run in the page.
class SearchApp : public tarnel::test::EngineAppTest {
  protected:
    // The icon file and SearchEngine.ini are written before the base SetUp; a failed save returns
    // before the base SetUp runs.
    void SetUp() override {
        const QString base = server_.url("/");
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        ASSERT_TRUE(icon.save(QString::fromStdString((dir_ / "three.png").string())));
        // Two ticked engines (the second with a piece too short to be an address) and one with a button.
        tarnel::test::TempDir::writeFile(dir_ / "User" / "SearchEngine.ini",
                                         ("[SearchEngine]\nC0=1\nN0=One\nS0=" + base +
                                          "one?q=%s\n"
                                          "C1=1\nN1=Two\nS1=a|" +
                                          base +
                                          "two?q=%u\n"
                                          "N2=--\nS2=\n"
                                          "N3=Three\nS3=" +
                                          base + "three?q=%s\nI3=./three.png\n")
                                             .toStdString());
        EngineAppTest::SetUp();
    }
    QComboBox* searchBox() { return frame_->findChild<QComboBox*>("searchBox"); }
    QToolBar* findBar() { return frame_->findChild<QToolBar*>("FindBar"); }
    // The counter reads "current/total", such as "2/4", and "0/0" when nothing is found.
    QString findCount() { return frame_->findChild<QLabel*>("findCount")->text(); }
    // Keys go to the window, so they reach the focused widget or a window shortcut as a user's
    // keys would.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(frame_->windowHandle(), k, mods);
    }
    void typeInSearchBox(const QString& text) {
        frame_->activateWindow();
        searchBox()->setFocus();
        // selectAll first, so the typed text replaces whatever the box held.
        searchBox()->lineEdit()->selectAll();
        QTest::keyClicks(searchBox()->lineEdit(), text);
    }
    QString selection() {
        return tarnel::test::evalMainWorld(frame_->activeWebPage(), "getSelection().toString()").toString();
    }
    // Counts only marks that carry the data-tarnel-highlight attribute, so the page's own mark
    // elements are not counted.
    int marks() {
        return tarnel::test::evalMainWorld(frame_->activeWebPage(),
                                           "document.querySelectorAll('mark[data-tarnel-highlight]').length")
            .toInt();
    }

    LocalHttpServer server_;
};

} // namespace

// Enter in the search bar requests each ticked engine's results in a new tab. An engine's button,
// or a drop on it, searches with that engine alone; Shift on the button leaves only that engine
// ticked. The keywords are saved at exit.
TEST_F(SearchApp, TypingInTheSearchBarOpensEveryTickedEnginesResults) {
    server_.serve("/start.html", "<html><title>Start</title>start</html>");
    server_.serve("/one?q=tarnel%20words", "<html><title>One</title>one</html>");
    server_.serve("/two?q=tarnel%20words", "<html><title>Two</title>two</html>");
    server_.serve("/three?q=tarnel%20words", "<html><title>Three</title>three</html>");
    ASSERT_TRUE(load(server_.url("/start.html")));
    PageWindowManager& m = frame_->manager();
    const int tabs = m.TabCount();

    // Leading and trailing spaces are trimmed: the request is q=tarnel%20words and the history
    // item reads "tarnel words".
    typeInSearchBox(QStringLiteral("  tarnel words "));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return server_.requestCount("/one?q=tarnel%20words") == 1 &&
               server_.requestCount("/two?q=tarnel%20words") == 1;
    }));
    // Two ticked engines, so two more tabs than before.
    EXPECT_TRUE(waitUntil([&] { return m.TabCount() == tabs + 2; }, 3000));
    // Three has no tick, and the "a" piece of Two is not loaded as an address.
    EXPECT_EQ(server_.requestCountWithPrefix("/three"), 0);
    EXPECT_EQ(server_.requestCountWithPrefix("/a"), 0);
    ASSERT_GE(searchBox()->count(), 1);
    EXPECT_EQ(searchBox()->itemText(0), QStringLiteral("tarnel words"));

    // The engine with an icon has a button; a click searches with that engine alone.
    QWidget* button = nullptr;
    // The button is the tool button whose action bears the engine's name.
    for (QToolButton* b : frame_->findChild<QToolBar*>("SearchBar")->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->text() == QLatin1String("Three"))
            button = b;
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/three?q=tarnel%20words") == 1; }));
    // The button searched with Three alone; One was asked only the first time.
    EXPECT_EQ(server_.requestCount("/one?q=tarnel%20words"), 1);

    // A text dropped on the button is searched with that engine.
    server_.serve("/three?q=dropped", "<html><title>Dropped</title>dropped</html>");
    QMimeData mime;
    mime.setText(QStringLiteral("dropped"));
    QToolBar* bar = frame_->findChild<QToolBar*>("SearchBar");
    const QPoint at = button->geometry().center();
    // Both events go to the bar, at the button's centre in bar coordinates. The drop is sent only
    // after the enter was accepted, as in a real drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drop);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/three?q=dropped") == 1; }));
    // The dropped text also becomes the box's text, which makes it the newest keyword.
    EXPECT_EQ(searchBox()->currentText(), QStringLiteral("dropped"));

    // Shift on the button leaves only that engine ticked; the next Enter asks it alone.
    QTest::mouseClick(button, Qt::LeftButton, Qt::ShiftModifier);
    // Engine menu items are found as 30208 plus the engine's index in SearchEngine.ini: 30208 is
    // One and 30208 + 3 is Three.
    QAction* first = MenuBuilder::findAction(frame_->menuBar(), 30208);
    ASSERT_TRUE(first);
    // aboutToShow brings the ticks up to date. The actions are looked up again afterwards, since
    // the refresh may replace them.
    emit qobject_cast<QMenu*>(first->parent())->aboutToShow();
    EXPECT_FALSE(MenuBuilder::findAction(frame_->menuBar(), 30208)->isChecked());
    EXPECT_TRUE(MenuBuilder::findAction(frame_->menuBar(), 30208 + 3)->isChecked());
    typeInSearchBox(QStringLiteral("tarnel words"));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/three?q=tarnel%20words") == 2; }));
    // 300 ms more, so a late request to One or Two would still be counted.
    QTest::qWait(300);
    EXPECT_EQ(server_.requestCount("/one?q=tarnel%20words"), 1);
    EXPECT_EQ(server_.requestCount("/two?q=tarnel%20words"), 1);

    // The keywords are kept at exit, newest first, each once.
    frame_->closeUnattended();
    frame_ = nullptr;
    const ProfileFile settings(dir_ / "User" / "Tarnel.ini");
    // The searches leave two keywords: "dropped" first as the newest, and "tarnel words" once
    // though it was searched twice. An empty key2 shows there is nothing more.
    EXPECT_EQ(settings.readString("SearchKey", "key0"), "dropped");
    EXPECT_EQ(settings.readString("SearchKey", "key1"), "tarnel words");
    EXPECT_EQ(settings.readString("SearchKey", "key2"), "");
}

TEST_F(SearchApp, TheFindBarStepsThroughTheMatchesAndWraps) {
    // Four visible "apple" in any case, one split by <b>, plus one in a script and one hidden,
    // neither of which counts: 4 matches, and 3 with match case.
    server_.serve("/fruit.html", "<html><title>Fruit</title><body><p>apple</p><p>an APPLE</p>"
                                 "<p>app<b>le</b> pie</p><p>apple tart</p><script>var x = 'apple';</script>"
                                 "<p style='display:none'>apple</p></body></html>");
    ASSERT_TRUE(load(server_.url("/fruit.html")));

    // Ctrl+Enter in the search box finds the box's word in the page.
    typeInSearchBox(QStringLiteral("apple"));
    key(Qt::Key_Return, Qt::ControlModifier);
    // Ctrl+Enter finds the box's word and opens the find bar at the first match.
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("1/4"); }, 5000))
        << findCount().toStdString();
    EXPECT_TRUE(findBar()->isVisible());

    // Ctrl+F puts the caret in the find bar; Enter steps on; the third match spans two elements.
    frame_->focusActivePage();
    key(Qt::Key_F, Qt::ControlModifier);
    auto* edit = frame_->findChild<QLineEdit*>("findText");
    ASSERT_TRUE(waitUntil([&] { return edit->hasFocus(); }, 3000));
    // Enter steps forward: 2/4 is "an APPLE", and 3/4 is the split match, selected across both
    // elements as "apple".
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("2/4"); }, 5000));
    EXPECT_EQ(selection(), QStringLiteral("APPLE"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("3/4"); }, 5000));
    EXPECT_EQ(selection(), QStringLiteral("apple"));
    // Two more Returns reach 4/4 and wrap to 1/4; Shift+Return then wraps back to 4/4.
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("1/4"); }, 5000));
    key(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("4/4"); }, 5000));

    // Typing finds as it goes, from the first match; match case counts only the exact word.
    key(Qt::Key_End);
    // Backspace leaves "appl", which matches the same four, so the search starts again at 1/4.
    key(Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("1/4"); }, 5000));
    // With match case on, "appl" misses only APPLE, giving 1/3; the second click turns match case
    // off again.
    QTest::mouseClick(frame_->findChild<QCheckBox*>("findMatchCase"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("1/3"); }, 5000));
    QTest::mouseClick(frame_->findChild<QCheckBox*>("findMatchCase"), Qt::LeftButton);
    edit->setFocus();
    // Typing "e" restores "apple", again at 1/4.
    QTest::keyClicks(edit, "e");
    ASSERT_TRUE(waitUntil([&] { return findCount() == QLatin1String("1/4"); }, 5000));

    // Highlight all marks every match (the split one in two pieces) and keeps the text.
    QTest::mouseClick(frame_->findChild<QCheckBox*>("findHighlightAll"), Qt::LeftButton);
    // 5 marks: the three whole matches take one each, and the split match takes one per element.
    ASSERT_TRUE(waitUntil([&] { return marks() == 5; }, 5000)) << marks();
    // innerText splits on lower-case "apple" into 4 pieces, three occurrences: "apple", "apple
    // pie" read across the <b>, and "apple tart". The hidden paragraph and the script are not in
    // innerText, so the marks left the text whole.
    EXPECT_EQ(
        tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.body.innerText.split('apple').length")
            .toInt(),
        4);

    // Escape closes the bar and takes the marks and the selection away.
    edit->setFocus();
    // Escape in the find field closes the bar and clears the marks and the selection.
    key(Qt::Key_Escape);
    EXPECT_TRUE(
        waitUntil([&] { return !findBar()->isVisible() && marks() == 0 && selection().isEmpty(); }, 5000));

    // Opened again, the bar counts its word at once.
    frame_->focusActivePage();
    // The bar keeps its word, "apple", and counts it at once when opened again.
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(
        waitUntil([&] { return findBar()->isVisible() && findCount() == QLatin1String("1/4"); }, 5000));

    // A word the page lacks.
    typeInSearchBox(QStringLiteral("pear"));
    key(Qt::Key_Return, Qt::ControlModifier);
    // "0/0" when the word is absent.
    EXPECT_TRUE(waitUntil([&] { return findCount() == QLatin1String("0/0"); }, 5000));
}

// The engine dialog inserts after the selected row. OK writes SearchEngine.ini, and the engine
// menu then lists the new engine.
TEST_F(SearchApp, TheEngineDialogAddsAnEngineToTheMenuAndTheFile) {
    server_.serve("/start.html", "<html><title>Start</title>start</html>");
    ASSERT_TRUE(load(server_.url("/start.html")));
    bool filled = false;
    // A zero timer fires inside the dialog's modal loop, which runCommand below starts.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // This ASSERT returns from the lambda only; filled then stays false and the check after
        // runCommand fails.
        ASSERT_TRUE(dialog);
        QTreeWidget* rows = dialog->findChild<QTreeWidget*>("engineList");
        // The last row is Three, so Four is inserted after it, as index 4.
        rows->setCurrentItem(rows->topLevelItem(rows->topLevelItemCount() - 1));
        dialog->findChild<QLineEdit*>("engineName")->setText(QStringLiteral("Four"));
        dialog->findChild<QLineEdit*>("enginePath")->setText(server_.url("/four?q=%s"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("engineInsert"), Qt::LeftButton);
        // Four rows from the file, separator included, plus the new one.
        filled = rows->topLevelItemCount() == 5;
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    frame_->runCommand(cmd::SetupSearchEngines);
    ASSERT_TRUE(filled);

    const std::string file = tarnel::test::TempDir::readFile(dir_ / "User" / "SearchEngine.ini");
    EXPECT_NE(file.find("N4=Four\nS4=" + server_.url("/four?q=%s").toStdString() + "\n"), std::string::npos)
        << file;
    // The engine menu lists it, unticked, after the separator.
    QAction* item = MenuBuilder::findAction(frame_->menuBar(), 30208 + 4);
    ASSERT_TRUE(item);
    // The ticks are refreshed on aboutToShow, and the action is looked up again afterwards.
    emit qobject_cast<QMenu*>(item->parent())->aboutToShow();
    item = MenuBuilder::findAction(frame_->menuBar(), 30208 + 4);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Four"));
    // A new engine starts without a tick.
    EXPECT_FALSE(item->isChecked());

    // Its item searches with it alone; the address box knows its name at once.
    typeInSearchBox(QStringLiteral("menu"));
    // trigger searches the box's text, "menu", with Four alone.
    item->trigger();
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/four?q=menu") == 1; }));
    auto* address = frame_->findChild<QComboBox*>("address");
    address->setFocus();
    address->lineEdit()->selectAll();
    QTest::keyClicks(address->lineEdit(), "Four typed words");
    // In the address box, a first word that names an engine searches the rest of the text with
    // that engine: "Four typed words" asks /four?q=typed%20words.
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/four?q=typed%20words") == 1; }));
}

// Ctrl+Shift+Enter toggles marks on every match of the box's word, ignoring case: pear, Pear and
// pear make 3. The second press removes them and leaves the page text as it was.
TEST_F(SearchApp, CtrlShiftEnterMarksAndUnmarksAndTheFunctionKeysStepThroughTheKeyword) {
    server_.serve("/fruit.html",
                  "<html><title>Fruit</title><body><p>pear</p><p>a Pear and a pear</p></body></html>");
    ASSERT_TRUE(load(server_.url("/fruit.html")));
    typeInSearchBox(QStringLiteral("pear"));
    key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return marks() == 3; }, 5000)) << marks();
    typeInSearchBox(QStringLiteral("pear"));
    key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return marks() == 0; }, 5000)) << marks();
    EXPECT_EQ(tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.body.innerText").toString(),
              QStringLiteral("pear\n\na Pear and a pear"));

    // F7 finds the search box's keyword, F6 the one before.
    frame_->focusActivePage();
    // F7 finds the next match of the box's word; F6 steps back, to 1/3.
    key(Qt::Key_F7);
    EXPECT_TRUE(waitUntil([&] { return findCount() == QLatin1String("1/3"); }, 5000))
        << findCount().toStdString();
    key(Qt::Key_F7);
    EXPECT_TRUE(waitUntil([&] { return findCount() == QLatin1String("2/3"); }, 5000))
        << findCount().toStdString();
    key(Qt::Key_F6);
    EXPECT_TRUE(waitUntil([&] { return findCount() == QLatin1String("1/3"); }, 5000))
        << findCount().toStdString();
}

namespace {
// Seeds three saved keywords, which the search box lists in that order.
class SearchKeywords : public SearchApp {
  protected:
    std::string extraSettings() const override { return "[SearchKey]\nkey0=alpha\nkey1=beta\nkey2=gamma\n"; }
};
} // namespace

// The clear page of the options dialog shows the keywords and the typed addresses. Removing items
// and pressing OK writes each list back to its box and to the file.
TEST_F(SearchKeywords, TheClearPageThinsOutTheKeywordsAndTypedAddresses) {
    server_.serve("/a.html", "<html><title>A</title>a</html>");
    server_.serve("/b.html", "<html><title>B</title>b</html>");
    auto* address = frame_->findChild<QComboBox*>("address");
    // Each address is typed and loaded, so both join the address box's typed list.
    for (const char* path : {"/a.html", "/b.html"}) {
        frame_->activateWindow();
        address->setFocus();
        address->lineEdit()->selectAll();
        QTest::keyClicks(address->lineEdit(), server_.url(path));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return server_.requestCount(path) == 1; }));
    }
    // Only the three seeded keywords; typing addresses adds none.
    ASSERT_TRUE(waitUntil([&] { return searchBox()->count() == 3; }));
    QStringList typedBefore;
    for (int i = 0; i < address->count(); ++i)
        typedBefore << address->itemText(i);
    ASSERT_TRUE(typedBefore.contains(server_.url("/b.html")));

    // 工具 › 搜索 › 更多工具 › 清除关键字列表..., by keys.
    frame_->activateWindow();
    key(Qt::Key_T, Qt::AltModifier);
    // Alt+T, then H and M, reach the more-tools menu of the search submenu.
    for (Qt::Key k : {Qt::Key_H, Qt::Key_M}) {
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), k);
    }
    QMenu* more = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        more = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return more && more->title().contains(QStringLiteral("更多工具"));
    }));
    QAction* item = nullptr;
    for (QAction* a : more->actions())
        if (a->data().toInt() == cmd::ClearKeywordsOptions)
            item = a;
    ASSERT_TRUE(item && item->isEnabled());
    // Highlighted, not triggered: the dialog runs a modal loop, so the timer is armed first and
    // Return is pressed afterwards.
    more->setActiveAction(item);

    QStringList shownKeywords, shownTyped;
    bool onThePage = false;
    QTimer::singleShot(300, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        auto* keywords = dialog->findChild<QListWidget*>("keywords");
        auto* typed = dialog->findChild<QListWidget*>("typedAddresses");
        // A visible keywords list means the dialog opened on its clear page.
        onThePage = keywords && keywords->isVisible();
        for (int i = 0; keywords && i < keywords->count(); ++i)
            shownKeywords << keywords->item(i)->text();
        for (int i = 0; typed && i < typed->count(); ++i)
            shownTyped << typed->item(i)->text();
        if (keywords && typed) {
            keywords->setCurrentRow(1); // beta
            // Each list has its own remove button, so the button is looked up in the list's parent
            // widget; findChild on the whole dialog would return only one of them.
            QTest::mouseClick(keywords->parentWidget()->findChild<QPushButton*>("remove"), Qt::LeftButton);
            typed->setCurrentRow(0); // the newest
            QTest::mouseClick(typed->parentWidget()->findChild<QPushButton*>("remove"), Qt::LeftButton);
        }
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    QTest::keyClick(more, Qt::Key_Return);
    // shownKeywords is filled only when the timer found the dialog.
    ASSERT_TRUE(
        waitUntil([&] { return !shownKeywords.isEmpty() && !QApplication::activeModalWidget(); }, 10000));
    EXPECT_TRUE(onThePage);
    EXPECT_EQ(shownKeywords, (QStringList{"alpha", "beta", "gamma"}));
    // The typed list shows the address box's items in the box's order.
    EXPECT_EQ(shownTyped, typedBefore);

    // Each list went back to its keeper, in the box and in the file.
    QStringList box;
    for (int i = 0; i < searchBox()->count(); ++i)
        box << searchBox()->itemText(i);
    EXPECT_EQ(box, (QStringList{"alpha", "gamma"}));
    const ProfileFile settings(dir_ / "User" / "Tarnel.ini");
    // With beta gone, gamma moves up to key1 and key2 is empty.
    EXPECT_EQ(settings.readString("SearchKey", "key1"), "gamma");
    EXPECT_EQ(settings.readString("SearchKey", "key2"), "");
    QStringList typedAfter;
    for (int i = 0; i < address->count(); ++i)
        typedAfter << address->itemText(i);
    // mid(1) drops the first, newest address, the one removed in the dialog.
    EXPECT_EQ(typedAfter, typedBefore.mid(1));
}
