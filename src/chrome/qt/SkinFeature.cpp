/*
 * Puts the chosen skin's images on the main window's bars and keeps them in step with the
 * settings. Each change of skin name or of the background flag is written to the settings and
 * marked dirty. It is then followed by ReloadSkin or loadBackground, which build a SkinFiles from
 * the settings as they now stand and hand it to the loaders. The skin menu is hooked on the first
 * frameShown and refilled from disk each time it opens, and its items call chooseSkin.
 */
#include "chrome/qt/SkinFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "base/TabIcon.h"
#include "chrome/SkinFiles.h"
#include "chrome/ToolBarLayout.h"
#include "chrome/qt/SkinImages.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/MenuBuilder.h"
#include "frame/qt/TabBar.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVariant>
#include <algorithm>

namespace tarnel {
namespace {

// Built afresh from the settings on each call, so a loader run right after a change of SkinName
// sees the new name.
SkinFiles currentSkin(CTarnelApp& app) {
    const ProfileLayout& layout = app.layout();
    return SkinFiles(layout.skinDir, app.settings().text(SettingKey::SkinName), layout.resourceDir / "skin");
}

} // namespace

SkinFeature::SkinFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {}

void SkinFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::DisableBackgroundImage,
        [this] {
            SettingsStore& s = frame_.app().settings();
            // Flips the flag, then reapplies only the background, the one image the flag governs;
            // the state lambda ticks the item while backgrounds are disabled.
            s.set(SettingKey::DisableBackground, s.flag(SettingKey::DisableBackground) ? 0 : 1);
            frame_.app().setSettingsDirty();
            loadBackground(currentSkin(frame_.app()));
        },
        [this] {
            return CommandState{true, frame_.app().settings().flag(SettingKey::DisableBackground)};
        });
    // Only a skin other than "default" can be left for it.
    commands.bind(
        cmd::DefaultSkin,
        [this] {
            frame_.app().settings().set(SettingKey::SkinName, std::string(SkinFiles::kDefault));
            frame_.app().setSettingsDirty();
            ReloadSkin();
        },
        [this] {
            const std::string& name = frame_.app().settings().text(SettingKey::SkinName);
            // An unset name counts as the default skin, the same rule fillSkinList uses for its
            // tick.
            const bool isDefault = name.empty() || name == SkinFiles::kDefault;
            return CommandState{!isDefault, isDefault};
        });
}

void SkinFeature::frameShown() {
    ReloadSkin();
    // ReloadSkin runs on every showing, but skinMenuHooked_ makes the menu connection only once,
    // so later showings add no further connections.
    if (skinMenuHooked_)
        return;
    skinMenuHooked_ = true;
    const MenuBuilder::ListSlot slot = MenuBuilder::findList(frame_.window().menuBar(), range::Skins);
    if (slot.menu)
        connect(slot.menu, &QMenu::aboutToShow, this,
                [this, menu = slot.menu, marker = slot.marker] { fillSkinList(menu, marker); });
}

void SkinFeature::fillSkinList(QMenu* menu, QAction* marker) {
    static const char* kSkinItem = "skinItem";
    // Items from the previous opening carry the skinItem property and are deleted first, so each
    // opening lists the skins found on disk now; the menu's other entries are untouched.
    for (QAction* a : menu->actions())
        if (a->property(kSkinItem).toBool())
            delete a;
    const ProfileLayout& layout = frame_.app().layout();
    const std::string& current = frame_.app().settings().text(SettingKey::SkinName);
    const std::string chosen = current.empty() ? std::string(SkinFiles::kDefault) : current;
    const std::vector<std::string> skins = SkinFiles::available(layout.skinDir, layout.resourceDir / "skin");
    const std::size_t shown = std::min<std::size_t>(skins.size(), range::kSkinsMax);
    for (std::size_t i = 0; i < shown; ++i) {
        auto* item = new QAction(QString::fromStdString(skins[i]), menu);
        item->setProperty(kSkinItem, true);
        item->setCheckable(true);
        item->setChecked(skins[i] == chosen);
        connect(item, &QAction::triggered, this, [this, name = skins[i]] { chooseSkin(name); });
        // Each item goes in before the marker, so the skins appear, in the order available()
        // gives, at the marker's place.
        menu->insertAction(marker, item);
    }
}

void SkinFeature::chooseSkin(const std::string& name) {
    SettingsStore& s = frame_.app().settings();
    // Choosing the skin already named does nothing: no dirty settings, no reload.
    if (s.text(SettingKey::SkinName) == name)
        return;
    s.set(SettingKey::SkinName, name);
    frame_.app().setSettingsDirty();
    ReloadSkin();
}

void SkinFeature::ReloadSkin() {
    // The loaders only set icons and style sheets; the tab strip and window are then asked to
    // repaint so the new images show at once.
    const SkinFiles skin = currentSkin(frame_.app());
    loadToolBar(skin);
    loadGoButton(skin);
    loadTabIcons(skin);
    loadBackground(skin);
    if (CTabBar* tabs = frame_.tabStrip())
        tabs->update();
    frame_.window().update();
}

void SkinFeature::loadToolBar(const SkinFiles& skin) {
    auto* bar = frame_.window().findChild<QToolBar*>(QStringLiteral("MainToolBar"));
    if (!bar)
        return;
    const SettingsStore& s = frame_.app().settings();
    const bool small = s.flag(SettingKey::SmallToolbar);
    const std::vector<QPixmap> hot =
        splitStrip(LoadSkinBitmap(skin, small ? "MainTool16.bmp" : "testbar.bmp"));
    const std::vector<QPixmap> gray =
        splitStrip(LoadSkinBitmap(skin, small ? "MainToolGray16.bmp" : "mainbar.bmp"));
    // The colored strip and the gray strip are both read, 16 or 24 pixels high after SmallToolbar;
    // ColorIcon picks which is the normal look, the colored one is added for the active mode and
    // the gray one for the disabled mode.
    const std::vector<QPixmap>& normal = s.flag(SettingKey::ColorIcon) ? hot : gray;
    const int size = small ? 16 : 24;
    bar->setIconSize(QSize(size, size));
    const std::vector<int>& order = ToolBarLayout::catalogue();
    for (QAction* a : bar->actions()) {
        // A button's image index is the place of its command id, set as action data by
        // ToolBarFeature::rebuild, in the catalogue: the third command there takes the strip's
        // third image, cut from x = 2 × size.
        const auto at = std::find(order.begin(), order.end(), a->data().toInt());
        const auto i = static_cast<std::size_t>(at - order.begin());
        // A button without an image in the skin keeps the one it has.
        if (at == order.end() || i >= normal.size())
            continue;
        QIcon icon(normal[i]);
        if (i < hot.size())
            icon.addPixmap(hot[i], QIcon::Active);
        if (i < gray.size())
            icon.addPixmap(gray[i], QIcon::Disabled);
        a->setIcon(icon);
    }
}

void SkinFeature::loadGoButton(const SkinFiles& skin) {
    auto* go = frame_.window().findChild<QAction*>(QStringLiteral("goButton"));
    const std::vector<QPixmap> images = splitStrip(LoadSkinBitmap(skin, "Go.bmp"));
    // Only the first image of Go.bmp is used; with no go action or no image the current icon
    // stays.
    if (go && !images.empty())
        go->setIcon(QIcon(images.front()));
}

void SkinFeature::loadTabIcons(const SkinFiles& skin) {
    CTabBar* tabs = frame_.tabStrip();
    if (!tabs)
        return;
    std::vector<QPixmap> builtIn;
    for (int i = 0; i < kTabStateIcons; ++i)
        builtIn.push_back(CTabBar::builtInStateIcon(i));
    // The built-in state icons are gathered each time so mergeTabIcons can fill whatever
    // TaskBar.bmp does not supply.
    tabs->setStateIcons(mergeTabIcons(splitStrip(LoadSkinBitmap(skin, "TaskBar.bmp")), builtIn));
}

void SkinFeature::loadBackground(const SkinFiles& skin) {
    QString sheet;
    // The sheet stays empty when backgrounds are disabled or findOwn gives no BackGround.bmp, and
    // an empty sheet clears an earlier background.
    if (!frame_.app().settings().flag(SettingKey::DisableBackground))
        if (const std::optional<std::filesystem::path> file = skin.findOwn("BackGround.bmp"))
            sheet = QStringLiteral("QToolBar { background-image: url(\"%1\"); border: none; }")
                        .arg(QString::fromStdString(file->string()));
    // Every tool bar directly under the window gets the same sheet, not only the main one.
    for (QToolBar* bar : frame_.window().findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setStyleSheet(sheet);
}

} // namespace tarnel
