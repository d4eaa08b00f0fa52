// The skin in the whole program: fallback to "default", the tab icons completed by the built-in ones, the
// commands of the skin menu.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "support/qt/EngineAppTest.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tarnel;

namespace {

// SkinRun starts with SkinName=Slate in its settings.
class SkinRun : public tarnel::test::EngineAppTest {
  protected:
    std::string extraSettings() const override { return "SkinName=Slate\n"; }
};

// SkinChoice has no extra settings, so the menu test expects "default" to be the ticked skin.
class SkinChoice : public tarnel::test::EngineAppTest {};

using tarnel::test::waitUntil;

// Whether the pixmap holds a pixel of that colour.
bool holds(const QPixmap& pixmap, QColor colour) {
    // Scans every pixel and stops at the first hit. A pixel counts only if its RGB matches exactly
    // and it is fully opaque, so a half-transparent pixel of the same colour gives false.
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == colour && qAlpha(image.pixel(x, y)) == 255)
                return true;
    return false;
}

} // namespace

TEST_F(SkinRun, ASkinTakesWhatItLacksFromDefaultAndTheDefaultCommandSwitchesBack) {
    CTabBar* tabs = frame_->tabStrip();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->stateIcons().size(), 11u);
    const QColor slateLock(40, 170, 170), defaultLock(215, 160, 30), slateGo(230, 120, 20);
    // Eight tab icons of its own, the last three drawn by the program.
    EXPECT_TRUE(holds(tabs->stateIcons()[4], slateLock));
    // Index 10 is one of the program-drawn icons. Under Slate it must equal
    // CTabBar::builtInStateIcon(10) and not show the default skin's star colour.
    EXPECT_FALSE(holds(tabs->stateIcons()[10], defaultLock)) << "not the default skin's star";
    EXPECT_EQ(tabs->stateIcons()[10].toImage(), CTabBar::builtInStateIcon(10).toImage());
    auto* go = frame_->findChild<QAction*>("goButton");
    ASSERT_TRUE(go);
    EXPECT_TRUE(holds(go->icon().pixmap(16, 16), slateGo));
    // Tool bar images and the band background: the skin has none, "default" has them.
    auto* tools = frame_->findChild<QToolBar*>("MainToolBar");
    ASSERT_TRUE(tools);
    QAction* back = nullptr;
    // Tool bar actions carry their command id in data(), which is how Back is picked out.
    for (QAction* a : tools->actions())
        if (a->data().toInt() == cmd::Back)
            back = a;
    ASSERT_TRUE(back);
    // The blue of the Back icon comes from "default", because Slate has no tool bar images.
    EXPECT_TRUE(holds(back->icon().pixmap(24, 24), QColor(40, 110, 210)));
    EXPECT_TRUE(tools->styleSheet().isEmpty()) << "the background is the skin's own or none";

    // DefaultSkin is enabled only while another skin is chosen. Running it stores "default" and
    // disables the command again.
    ASSERT_TRUE(frame_->commands().state(cmd::DefaultSkin).enabled);
    frame_->runCommand(cmd::DefaultSkin);
    EXPECT_EQ(app_->settings().text(SettingKey::SkinName), "default");
    EXPECT_FALSE(frame_->commands().state(cmd::DefaultSkin).enabled);
    // The switch applies at once. The lock at 4 and the star at 10 now show the default colour,
    // the go icon loses Slate's orange, and the band gets BackGround.bmp.
    EXPECT_TRUE(holds(tabs->stateIcons()[4], defaultLock));
    EXPECT_TRUE(holds(tabs->stateIcons()[10], defaultLock));
    EXPECT_FALSE(holds(go->icon().pixmap(16, 16), slateGo));
    EXPECT_TRUE(tools->styleSheet().contains("BackGround.bmp"));

    // DisableBackgroundImage toggles. The first run ticks it and clears the style sheet, and the
    // second run brings the background back.
    frame_->runCommand(cmd::DisableBackgroundImage);
    EXPECT_TRUE(frame_->commands().state(cmd::DisableBackgroundImage).checked);
    EXPECT_TRUE(tools->styleSheet().isEmpty());
    frame_->runCommand(cmd::DisableBackgroundImage);
    EXPECT_TRUE(tools->styleSheet().contains("BackGround.bmp"));
}

TEST_F(SkinChoice, TheSkinMenuListsTheSkinsTicksTheChosenOneAndSwitchesToAPickedOne) {
    auto* go = frame_->findChild<QAction*>("goButton");
    ASSERT_TRUE(go);
    const QColor slateGo(230, 120, 20);
    EXPECT_FALSE(holds(go->icon().pixmap(16, 16), slateGo));
    // 工具(&T) › 皮肤(&N), by keys, as a user opens it.
    frame_->activateWindow();
    // Alt+T opens the menu through its mnemonic. The menu pops up asynchronously, so the test
    // waits for an active popup before typing N.
    QTest::keyClick(frame_->windowHandle(), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_N);
    QMenu* skins = nullptr;
    // The skin submenu is recognised by its title, since N only moves focus within the popups.
    ASSERT_TRUE(waitUntil([&] {
        skins = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return skins && skins->title().contains(QString::fromUtf8("皮肤"));
    }));
    QStringList names;
    QAction* slate = nullptr;
    for (QAction* a : skins->actions()) {
        // The filter keeps checkable actions whose data is 0. The expected list shows these are
        // exactly the skin entries, leaving other items out.
        if (a->isCheckable() && a->data().toInt() == 0) {
            names << a->text();
            EXPECT_EQ(a->isChecked(), a->text() == "default") << a->text().toStdString();
            if (a->text() == "Slate")
                slate = a;
        }
    }
    EXPECT_EQ(names, (QStringList{"default", "Slate"}));
    ASSERT_TRUE(slate);
    // Slate is chosen as a keyboard user would: made the active action, then confirmed with
    // Return.
    skins->setActiveAction(slate);
    QTest::keyClick(skins, Qt::Key_Return);
    // The choice is stored as Slate, the go icon takes Slate's colour without a restart, and
    // DefaultSkin becomes enabled.
    EXPECT_TRUE(waitUntil([&] { return app_->settings().text(SettingKey::SkinName) == "Slate"; }));
    EXPECT_TRUE(holds(go->icon().pixmap(16, 16), slateGo));
    EXPECT_TRUE(frame_->commands().state(cmd::DefaultSkin).enabled);
}
