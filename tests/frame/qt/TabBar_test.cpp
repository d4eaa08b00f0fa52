/*
 * Drives CTabBar with synthetic mouse, wheel and drag events and checks its layout and the signals
 * it emits. BarFixture owns the settings store the bar reads, a map of page faces that the bar
 * draws through its tab source, and helpers that turn tab geometry into event positions. Recorder
 * connects to the signals and keeps what arrives. Layout settings changed after construction take
 * effect through apply(), while the click settings (AllowMC, AllowRC, AllowDBC, the blank
 * double-click commands, WheelOnTab, UseAlias) work without it. Each test builds its own fixture,
 * so no bar state carries over between tests.
 */
#include "app/SettingsStore.h"
#include "base/CommandIds.h"
#include "base/TabIcon.h"
#include "frame/qt/TabBar.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tarnel {
namespace {

// Everything the bar reported, in order of kind.
struct Recorder {
    // One from/to pair per finished drag, in signal order.
    std::vector<std::pair<int, int>> moved;
    std::vector<int> closed;
    std::vector<int> chosen;
    std::vector<std::pair<int, TabClickAction>> actions;
    std::vector<int> commands;
    std::vector<int> menus;
    std::vector<std::pair<int, QString>> drops;
    int heightChanges = 0;

    // Every lambda captures this, so the recorder must outlive any event sent to the bar it
    // watches. It is made after the fixture has selected its first tab, so the initial selection
    // is not recorded.
    explicit Recorder(CTabBar& bar) {
        QObject::connect(&bar, &CTabBar::tabMoved,
                         [this](int from, int to) { moved.emplace_back(from, to); });
        QObject::connect(&bar, &CTabBar::closeRequested, [this](int i) { closed.push_back(i); });
        QObject::connect(&bar, &CTabBar::tabChosen, [this](int i) { chosen.push_back(i); });
        QObject::connect(&bar, &CTabBar::tabAction,
                         [this](int i, TabClickAction a) { actions.emplace_back(i, a); });
        QObject::connect(&bar, &CTabBar::commandRequested, [this](int c) { commands.push_back(c); });
        QObject::connect(&bar, &CTabBar::contextMenuRequested, [this](int i, QPoint) { menus.push_back(i); });
        QObject::connect(&bar, &CTabBar::dropRequested,
                         [this](int i, const QString& url) { drops.emplace_back(i, url); });
        QObject::connect(&bar, &CTabBar::heightChanged, [this] { ++heightChanges; });
    }
    // Checks the seven lists only. heightChanges is left out, so a change of height alone still
    // counts as silent.
    bool silent() const {
        return moved.empty() && closed.empty() && chosen.empty() && actions.empty() && commands.empty() &&
               menus.empty() && drops.empty();
    }
};

// settings is declared before bar, so it is built first and destroyed last. The bar, which is
// constructed with the store, can therefore read it for its whole life.
struct BarFixture {
    SettingsStore settings;
    std::unique_ptr<CTabBar> bar;
    // The page model the bar draws from.
    std::map<quint64, TabFace> faces;

    // The face is stored before the tab is inserted because the source reads faces with at(),
    // which throws for a page missing from the map. A new face has an empty second field, the
    // plain icon and no protection.
    void addTab(int index, quint64 page, const QString& text) {
        faces[page] = TabFace{text, {}, tabicon::kPlain, false};
        bar->insertPageTab(index, page);
    }
    // Changes the face of the page shown at index, then refreshTab has the bar pick up the change.
    // The protection setter below works the same way.
    void setIcon(int index, int icon) {
        faces[bar->pageAt(index)].icon = icon;
        bar->refreshTab(index);
    }
    void setProtected(int index, bool on) {
        faces[bar->pageAt(index)].protectedPage = on;
        bar->refreshTab(index);
    }

    // The settings are written before the bar exists, so its constructor reads them: several rows,
    // automatic widths from 50 to 100 pixels, and no closing by click. Pages are numbered from
    // 100, so page 100 + i carries "Page i".
    explicit BarFixture(int tabs, int width = 600) {
        settings.set(SettingKey::MultiLineTab, 1);
        settings.set(SettingKey::AutoTab, 1);
        settings.set(SettingKey::MinTabWidth, 50);
        settings.set(SettingKey::MaxTabWidth, 100);
        settings.set(SettingKey::ClickClose, 0);
        bar = std::make_unique<CTabBar>(settings);
        bar->setTabSource([this](quint64 page) { return faces.at(page); });
        // The starting height is the hint of the bar before any tab exists. Later heights come
        // from the bar resizing itself, which the layout tests measure.
        bar->resize(width, bar->sizeHint().height());
        bar->show();
        for (int i = 0; i < tabs; ++i)
            addTab(i, static_cast<quint64>(100 + i), QString("Page %1").arg(i));
        bar->selectQuietly(0);
    }
    void apply() { bar->applySettings(); }

    // A point inside tab `index`, `x` pixels from its left edge.
    QPoint at(int index, int x) const {
        // The vertical centre keeps the point inside the tab's row. Small x values of 4 to 8 land
        // on the icon, which the icon tests use; values of 30 and more fall past it.
        const QRect r = bar->tabRect(index);
        return {r.x() + x, r.center().y()};
    }
    QPoint middleOf(int index) const { return bar->tabRect(index).center(); }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // sendEvent delivers the event synchronously, so each step has been handled before the
        // next expectation runs. No event loop is needed.
        QMouseEvent ev(type, QPointF(pos), QPointF(bar->mapToGlobal(pos)), button, held, mods);
        QApplication::sendEvent(bar.get(), &ev);
    }
    void press(QPoint pos, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // As in real Qt events, a press reports the button and also holds it, a move reports no
        // button while it is held, and a release reports the button with nothing held.
        mouse(QEvent::MouseButtonPress, pos, b, b, mods);
    }
    void moveHeld(QPoint pos, Qt::MouseButton b) { mouse(QEvent::MouseMove, pos, Qt::NoButton, b); }
    void release(QPoint pos, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonRelease, pos, b, Qt::NoButton, mods);
    }
    void click(QPoint pos, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        press(pos, b, mods);
        release(pos, b, mods);
    }
    // Follows Qt's real order: press, release, double click, release. The first click is a full
    // click of its own, so any single-click handling also runs.
    void doubleClick(QPoint pos, Qt::MouseButton b) {
        click(pos, b);
        mouse(QEvent::MouseButtonDblClick, pos, b, b);
        release(pos, b);
    }
    // Sends a vertical angle delta at the middle of tab 0. In Qt's units, 120 is one notch, and
    // positive values roll away from the user.
    void wheel(int delta) {
        const QPoint pos = middleOf(0);
        QWheelEvent ev(QPointF(pos), QPointF(bar->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar.get(), &ev);
    }
    // The drop starts as not accepted, so a true result means the bar accepted it itself.
    bool drop(QPoint pos, const QString& text) {
        QMimeData mime;
        mime.setText(text);
        // The bar sees a drag enter and move before the drop, as with a real drag.
        QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &enter);
        QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &move);
        QDropEvent ev(QPointF(pos), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        ev.setAccepted(false);
        QApplication::sendEvent(bar.get(), &ev);
        return ev.isAccepted();
    }
};

TEST(TabBarLayout, ThirtyAutoTabsWrapToRowsAndTheBarHeightFollows) {
    // Starting empty makes oneRowHeight the height of a bar holding no tabs.
    BarFixture f(0);
    Recorder rec(*f.bar);
    const int oneRowHeight = f.bar->height();
    for (int i = 0; i < 30; ++i)
        f.addTab(i, static_cast<quint64>(i), QString("A rather long page title %1").arg(i));

    // 595 / 30 is below "MinTabWidth", and 50 would leave no room for a tab's number and a few characters:
    // every tab gets the readable width and the rows grow to hold them.
    const int width = f.bar->tabRect(0).width();
    EXPECT_GT(width, 50);
    EXPECT_LE(width, 100);
    // For example, a width of 80 gives 600 / 80 = 7 tabs per row and (30 + 6) / 7 = 5 rows.
    const int perRow = 600 / width;
    const int rows = (30 + perRow - 1) / perRow;
    EXPECT_EQ(f.bar->rowCount(), rows);
    EXPECT_GT(rows, 3);
    for (int i = 0; i < 30; ++i) {
        const QRect r = f.bar->tabRect(i);
        EXPECT_EQ(r.width(), width) << i;
        EXPECT_LE(r.right(), 599) << i;
        EXPECT_TRUE(f.bar->rect().contains(r)) << i;
    }
    // The last tab of the first row shares row 0's top. The next tab opens a new row at x 0.
    EXPECT_EQ(f.bar->tabRect(perRow - 1).y(), f.bar->tabRect(0).y());
    EXPECT_GT(f.bar->tabRect(perRow).y(), f.bar->tabRect(perRow - 1).y());
    EXPECT_EQ(f.bar->tabRect(perRow).x(), 0);
    const int itemHeight = f.bar->tabRect(0).height();
    // TabBandHeight derives the band from the item height, the row count and the style. The bar's
    // hint and its actual height must both equal it.
    EXPECT_EQ(f.bar->sizeHint().height(), TabBandHeight(itemHeight, rows, kTabStyleFlat));
    EXPECT_EQ(f.bar->height(), f.bar->sizeHint().height());
    EXPECT_GT(f.bar->height(), oneRowHeight);
    EXPECT_GE(rec.heightChanges, 1);

    // Fewer tabs give up the rows again, and with them the height.
    const int changesBefore = rec.heightChanges;
    // Tabs are removed from the end until five remain.
    while (f.bar->count() > 5)
        f.bar->removeTab(f.bar->count() - 1);
    EXPECT_EQ(f.bar->rowCount(), 1);
    EXPECT_EQ(f.bar->height(), oneRowHeight);
    EXPECT_GT(rec.heightChanges, changesBefore);
    // Five tabs share the bar up to "MaxTabWidth".
    EXPECT_EQ(f.bar->tabRect(4).width(), 100);
}

TEST(TabBarLayout, SingleLineBarsAndButtonRowsFollowTheirSettings) {
    BarFixture f(30);
    f.settings.set(SettingKey::MultiLineTab, 0);
    f.apply();
    EXPECT_EQ(f.bar->rowCount(), 1);
    EXPECT_EQ(f.bar->tabRect(29).y(), f.bar->tabRect(0).y());

    // Flat buttons keep a gap between rows, which the band holds.
    f.settings.set(SettingKey::MultiLineTab, 1);
    f.settings.set(SettingKey::TabStyle, kTabStyleButtons);
    f.apply();
    ASSERT_GT(f.bar->rowCount(), 1);
    const int itemHeight = f.bar->tabRect(0).height();
    // Rows stand itemHeight + 3 apart. For example, an item height of 20 with 4 rows puts tab 29,
    // in the last row, 3 × 23 = 69 pixels below tab 0.
    EXPECT_EQ(f.bar->tabRect(29).y() - f.bar->tabRect(0).y(), (f.bar->rowCount() - 1) * (itemHeight + 3));
    EXPECT_EQ(f.bar->height(), TabBandHeight(itemHeight, f.bar->rowCount(), kTabStyleButtons));
}

TEST(TabBarLayout, OneRowScrollsAndKeepsTheActiveTabInView) {
    BarFixture f(30, 400);
    f.settings.set(SettingKey::MultiLineTab, 0);
    f.apply();
    auto inView = [&](int i) {
        const QRect r = f.bar->tabRect(i);
        // The test takes the two arrow buttons to fill the rightmost 32 pixels of the bar.
        return r.left() >= 0 && r.right() < f.bar->width() - 32; // left of the two arrows
    };
    QToolButton* left = nullptr;
    QToolButton* right = nullptr;
    for (QToolButton* b : f.bar->findChildren<QToolButton*>())
        (b->arrowType() == Qt::LeftArrow ? left : right) = b;
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->isVisible() && right->isVisible());
    // At the start the row shows its first tab, so there is nothing to scroll back to.
    EXPECT_FALSE(left->isEnabled());
    EXPECT_FALSE(inView(29));

    // The page in front (chosen by a key, the window list, ...) brings its tab into view.
    f.bar->selectQuietly(29);
    EXPECT_TRUE(inView(29));
    EXPECT_FALSE(right->isEnabled());
    EXPECT_EQ(f.bar->tabAt(f.middleOf(29)), 29);

    // The left arrow scrolls back tab by tab down to the first.
    auto clickLeft = [&] {
        const QPointF mid = QRectF(left->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, mid, left->mapToGlobal(mid), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(left, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, mid, left->mapToGlobal(mid), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(left, &release);
    };
    // The loop is capped at 40 clicks, so an arrow that never turns disabled still ends it.
    for (int i = 0; i < 40 && left->isEnabled(); ++i)
        clickLeft();
    EXPECT_TRUE(inView(0));
    EXPECT_EQ(f.bar->tabRect(0).left(), 0);

    // Many rows again: no arrows, nothing shifted.
    f.settings.set(SettingKey::MultiLineTab, 1);
    // Tab 29 is selected while the row is still scrolled, so tab 0 standing at x 0 after apply
    // shows that the offset was dropped with the switch to rows.
    f.bar->selectQuietly(29);
    f.apply();
    EXPECT_FALSE(left->isVisible() || right->isVisible());
    EXPECT_EQ(f.bar->tabRect(0).left(), 0);
}

TEST(TabBarDrag, DraggingTabZeroOntoTabThreeMovesIt) {
    BarFixture f(6);
    f.bar->selectQuietly(2);
    Recorder rec(*f.bar);
    // The press is 30 pixels into tab 0, past its icon, so it starts a drag rather than an icon
    // press.
    f.press(f.at(0, 30), Qt::LeftButton);
    f.moveHeld(f.middleOf(1), Qt::LeftButton);
    // While it moves, the bar marks where the tab would land.
    EXPECT_EQ(f.bar->dropMarker(), 1);
    f.moveHeld(f.middleOf(3), Qt::LeftButton);
    EXPECT_EQ(f.bar->dropMarker(), 3);
    EXPECT_EQ(f.bar->cursor().shape(), Qt::DragMoveCursor);
    f.release(f.middleOf(3), Qt::LeftButton);
    EXPECT_EQ(f.bar->dropMarker(), -1);

    ASSERT_EQ(rec.moved.size(), 1u);
    // The move 0 → 3 turns pages 100..105 into 101, 102, 103, 100, 104, 105. Page 102, selected
    // before, now stands at index 1.
    EXPECT_EQ(rec.moved[0], std::make_pair(0, 3));
    EXPECT_EQ(f.bar->pageAt(3), 100u);
    EXPECT_EQ(f.bar->pageAt(0), 101u);
    EXPECT_EQ(f.bar->tabText(3), "Page 0");
    // The selected page stays selected where it now stands; dragging chose nothing.
    EXPECT_EQ(f.bar->pageAt(f.bar->currentIndex()), 102u);
    EXPECT_TRUE(rec.chosen.empty());
    EXPECT_NE(f.bar->cursor().shape(), Qt::DragMoveCursor);
}

TEST(TabBarDrag, ReleasingOnTheSourceOrOffTheTabsMovesNothing) {
    BarFixture f(4);
    Recorder rec(*f.bar);
    f.press(f.at(2, 30), Qt::LeftButton);
    f.moveHeld(f.middleOf(0), Qt::LeftButton);
    // The release is back on tab 2, the source of the drag.
    f.release(f.at(2, 35), Qt::LeftButton);
    EXPECT_TRUE(rec.moved.empty());
    // Coming back to the source is a click on it.
    EXPECT_EQ(rec.chosen, std::vector<int>{2});

    f.press(f.at(1, 30), Qt::LeftButton);
    // With four tabs at the 100-pixel maximum, the tabs end at x 400, so x 590 is empty bar.
    f.release(QPoint(590, f.middleOf(1).y()), Qt::LeftButton);
    EXPECT_TRUE(rec.moved.empty());
    EXPECT_EQ(f.bar->pageAt(1), 101u);
}

TEST(TabBarIconClose, LeftClickOnTheIconClosesWithClickCloseTwo) {
    BarFixture f(4);
    // With ClickClose 2, a left press on the icon arms the close.
    f.settings.set(SettingKey::ClickClose, 2);
    f.apply();
    f.setIcon(1, tabicon::kLocked);
    Recorder rec(*f.bar);

    // The press at x 5 shows the pressed icon. The release at x 6, still on the icon, closes the
    // tab and brings back the tab's own icon.
    f.press(f.at(1, 5), Qt::LeftButton);
    EXPECT_EQ(f.bar->shownIcon(1), tabicon::kPressed);
    f.release(f.at(1, 6), Qt::LeftButton);
    EXPECT_EQ(rec.closed, std::vector<int>{1});
    EXPECT_EQ(f.bar->shownIcon(1), tabicon::kLocked);
    // A press on the icon is no drag and no selection.
    EXPECT_TRUE(rec.moved.empty());
    EXPECT_TRUE(rec.chosen.empty());
}

TEST(TabBarIconClose, LeavingTheIconRestoresItAndReleasingElsewhereOnlyEndsThePress) {
    BarFixture f(4);
    f.settings.set(SettingKey::ClickClose, 2);
    f.apply();
    f.setIcon(2, tabicon::kMarked);
    Recorder rec(*f.bar);

    f.press(f.at(2, 4), Qt::LeftButton);
    // Moving off the icon to x 40 restores the tab's own icon. Coming back to x 8 shows the
    // pressed one again. Releasing over another tab then only ends the press, with no signal.
    f.moveHeld(f.at(2, 40), Qt::LeftButton);
    EXPECT_EQ(f.bar->shownIcon(2), tabicon::kMarked);
    f.moveHeld(f.at(2, 8), Qt::LeftButton);
    EXPECT_EQ(f.bar->shownIcon(2), tabicon::kPressed);
    f.moveHeld(f.middleOf(0), Qt::LeftButton);
    f.release(f.middleOf(0), Qt::LeftButton);
    EXPECT_TRUE(rec.silent());
    EXPECT_EQ(f.bar->shownIcon(2), tabicon::kMarked);
}

TEST(TabBarIconClose, RightButtonClosesWithClickCloseOneAndOtherwiseOpensTheMenu) {
    BarFixture f(4);
    f.settings.set(SettingKey::ClickClose, 1);
    f.apply();
    Recorder rec(*f.bar);

    // With ClickClose 1, a right click on the icon closes the tab and opens no menu.
    f.click(f.at(3, 5), Qt::RightButton);
    EXPECT_EQ(rec.closed, std::vector<int>{3});
    EXPECT_TRUE(rec.menus.empty());

    // A right press on the icon that is released off it, at x 40, opens the menu for tab 3 instead
    // of closing it.
    f.press(f.at(3, 5), Qt::RightButton);
    f.moveHeld(f.at(3, 40), Qt::RightButton);
    f.release(f.at(3, 40), Qt::RightButton);
    EXPECT_EQ(rec.closed.size(), 1u);
    EXPECT_EQ(rec.menus, std::vector<int>{3});

    // With "ClickClose" 1 the left button on the icon is an ordinary press.
    f.click(f.at(2, 5), Qt::LeftButton);
    EXPECT_EQ(rec.closed.size(), 1u);
    EXPECT_EQ(rec.chosen, std::vector<int>{2});
}

TEST(TabBarIconClose, ProtectedBackgroundPageIsNotClosedByItsIcon) {
    BarFixture f(3);
    f.settings.set(SettingKey::ClickClose, 2);
    f.apply();
    f.setProtected(1, true);
    Recorder rec(*f.bar);
    // Tab 1 is protected and not current (tab 0 is), so a click on its icon neither closes it nor
    // shows the pressed icon.
    f.click(f.at(1, 5), Qt::LeftButton);
    EXPECT_TRUE(rec.closed.empty());
    EXPECT_NE(f.bar->shownIcon(1), tabicon::kPressed);
}

TEST(TabBarClicks, MiddleClickRunsWhatAllowMcSays) {
    BarFixture f(4);
    Recorder rec(*f.bar);
    // AllowMC is read at click time, without apply. The value 0 runs nothing, so tab 3's first
    // click adds no entry.
    f.settings.set(SettingKey::AllowMC, static_cast<int>(TabClickAction::Refresh));
    f.click(f.middleOf(2), Qt::MiddleButton);
    f.settings.set(SettingKey::AllowMC, static_cast<int>(TabClickAction::Close));
    f.click(f.middleOf(1), Qt::MiddleButton);
    f.settings.set(SettingKey::AllowMC, 0);
    f.click(f.middleOf(3), Qt::MiddleButton);
    const std::vector<std::pair<int, TabClickAction>> expected = {{2, TabClickAction::Refresh},
                                                                  {1, TabClickAction::Close}};
    EXPECT_EQ(rec.actions, expected);

    // A protected page in the background runs nothing, the active one does.
    f.settings.set(SettingKey::AllowMC, static_cast<int>(TabClickAction::Refresh));
    // A protected tab in the background ignores the middle button. Once it is current, the same
    // click runs the action.
    f.setProtected(3, true);
    f.click(f.middleOf(3), Qt::MiddleButton);
    EXPECT_EQ(rec.actions.size(), 2u);
    f.bar->selectQuietly(3);
    f.click(f.middleOf(3), Qt::MiddleButton);
    EXPECT_EQ(rec.actions.size(), 3u);
}

TEST(TabBarClicks, CtrlRightRunsAllowRcWithoutTheMenuAndPlainRightOpensIt) {
    BarFixture f(4);
    f.settings.set(SettingKey::AllowRC, static_cast<int>(TabClickAction::ToggleLock));
    Recorder rec(*f.bar);
    // Holding Ctrl turns the right click into the AllowRC action and suppresses the menu.
    f.click(f.middleOf(1), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(rec.actions, (std::vector<std::pair<int, TabClickAction>>{{1, TabClickAction::ToggleLock}}));
    EXPECT_TRUE(rec.menus.empty());
    f.click(f.middleOf(2), Qt::RightButton);
    EXPECT_EQ(rec.menus, std::vector<int>{2});
    // Right click off the tabs: no menu.
    f.click(QPoint(590, f.middleOf(0).y()), Qt::RightButton);
    EXPECT_EQ(rec.menus.size(), 1u);
}

TEST(TabBarClicks, DoubleClicksOnTabsAndOnTheEmptyBar) {
    BarFixture f(3);
    f.settings.set(SettingKey::AllowDBC, static_cast<int>(TabClickAction::AutoSortSave));
    // The two blank-bar settings hold command ids that the bar passes on unchanged through
    // commandRequested, left button first, then right.
    f.settings.set(SettingKey::LDbClickTabBlank, 32772);
    f.settings.set(SettingKey::RDbClickTabBlank, 32773);
    Recorder rec(*f.bar);
    // A double click on a tab runs the AllowDBC action for that tab.
    f.doubleClick(f.middleOf(1), Qt::LeftButton);
    EXPECT_EQ(rec.actions, (std::vector<std::pair<int, TabClickAction>>{{1, TabClickAction::AutoSortSave}}));
    const QPoint blank(590, f.middleOf(0).y());
    f.doubleClick(blank, Qt::LeftButton);
    f.doubleClick(blank, Qt::RightButton);
    EXPECT_EQ(rec.commands, (std::vector<int>{32772, 32773}));
}

TEST(TabBarClicks, WheelPostsPreviousOrNextPageOnlyWithWheelOnTab) {
    BarFixture f(3);
    Recorder rec(*f.bar);
    // WheelOnTab is off at first, so this notch posts nothing.
    f.wheel(120);
    EXPECT_TRUE(rec.commands.empty());
    f.settings.set(SettingKey::WheelOnTab, 1);
    f.wheel(120);
    // A positive delta posts PreviousPage and a negative one posts NextPage.
    f.wheel(-120);
    EXPECT_EQ(rec.commands, (std::vector<int>{cmd::PreviousPage, cmd::NextPage}));
}

TEST(TabBarDrop, ScriptLinksAreRefusedAndLinksGoToTheTabOrAnewPage) {
    BarFixture f(3);
    Recorder rec(*f.bar);
    EXPECT_FALSE(f.drop(f.middleOf(1), "javascript:alert(1)"));
    // The scheme check ignores leading spaces and letter case, and it also refuses vbscript. A
    // refused drop reports nothing at all.
    EXPECT_FALSE(f.drop(f.middleOf(1), "  JavaScript:alert(1)"));
    EXPECT_FALSE(f.drop(QPoint(590, f.middleOf(0).y()), "vbscript:x"));
    EXPECT_TRUE(rec.drops.empty());

    EXPECT_TRUE(f.drop(f.middleOf(1), "https://example.org/a"));
    EXPECT_TRUE(f.drop(QPoint(590, f.middleOf(0).y()), "https://example.org/b"));
    // A drop on a tab carries that tab's index. A drop beside the tabs carries -1.
    const std::vector<std::pair<int, QString>> expected = {{1, "https://example.org/a"},
                                                           {-1, "https://example.org/b"}};
    EXPECT_EQ(rec.drops, expected);
}

TEST(TabBarDrop, AliasNamesAreReplacedWithUseAlias) {
    BarFixture f(2);
    f.settings.set(SettingKey::UseAlias, 1);
    // With UseAlias on, the dropped text is looked up as a name, and a name that is found is
    // replaced by the text it maps to before dropRequested fires.
    f.bar->setAliasLookup([](std::string_view name) -> std::optional<std::string> {
        if (name == "ex")
            return std::string("https://example.org/");
        return std::nullopt;
    });
    Recorder rec(*f.bar);
    EXPECT_TRUE(f.drop(f.middleOf(0), "ex"));
    ASSERT_EQ(rec.drops.size(), 1u);
    EXPECT_EQ(rec.drops[0].second, "https://example.org/");
}

} // namespace
} // namespace tarnel
