/*
 * Builds the main tool bar's buttons from the ToolbarButtons setting and keeps text labels and bar
 * locking in step with the settings. rebuild clears the bar and adds a button per command id, or a
 * separator. It tags each button with its id, gives the proxy buttons a drop-down menu, applies
 * the label style and emits buttonsRebuilt so the skin can put its images on them. Commands toggle
 * the lock and the labels or open the customize dialog, each writing the settings and marking them
 * dirty first.
 */
#include "chrome/qt/ToolBarFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/ProgramIcons.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "chrome/ToolBarLayout.h"
#include "chrome/qt/DialogCustomize.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/FrameServices.h"
#include "lang/qt/LangUi.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <optional>

namespace tarnel {

namespace {
// The image a button shows until the skin gives it one.
QIcon fallbackIcon(int id) {
    // Commands without a case get a null icon and wait for the skin's image.
    switch (id) {
    case cmd::Back:
        return ProgramIcons::standard(QStyle::SP_ArrowBack);
    case cmd::Forward:
        return ProgramIcons::standard(QStyle::SP_ArrowForward);
    case cmd::Stop:
        return ProgramIcons::standard(QStyle::SP_BrowserStop);
    case cmd::Refresh:
        return ProgramIcons::standard(QStyle::SP_BrowserReload);
    case cmd::GoHome:
        return ProgramIcons::home();
    case cmd::NewBlankPage:
        return ProgramIcons::page();
    case cmd::Options:
        return ProgramIcons::standard(QStyle::SP_FileDialogDetailedView);
    default:
        return {};
    }
}

// The buttons whose arrow opens a menu, and the menu the features fill there.
std::optional<MenuKind> arrowMenu(int id) {
    switch (id) {
    case cmd::UseProxyServer:
        return MenuKind::ProxyServerButton;
    case cmd::UseWebProxy:
        return MenuKind::WebProxyButton;
    default:
        return std::nullopt;
    }
}
} // namespace

ToolBarFeature::ToolBarFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {}

QToolBar* ToolBarFeature::bar() const {
    // Looked up by object name each time rather than kept, so a null result just means there is no
    // main tool bar now.
    return frame_.window().findChild<QToolBar*>(QStringLiteral("MainToolBar"));
}

void ToolBarFeature::loadSettings() {
    rebuild();
}

void ToolBarFeature::frameShown() {
    applyLock();
}

void ToolBarFeature::rebuild() {
    QToolBar* tools = bar();
    if (!tools)
        return;
    const SettingsStore& s = frame_.app().settings();
    for (QAction* a : tools->actions()) {
        tools->removeAction(a);
        // deleteLater rather than delete, since a button's own click can lead through the
        // customize command back to rebuild while that button's triggered signal is still running.
        a->deleteLater();
    }
    for (int id : ToolBarLayout::parse(s.text(SettingKey::ToolbarButtons))) {
        if (id == ToolBarLayout::kSeparator) {
            tools->addSeparator();
            continue;
        }
        QAction* a = tools->addAction(fallbackIcon(id), CommandButtonText(id));
        // The command id stored as data is what SkinFeature::loadToolBar reads to pick the
        // button's image.
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { frame_.runCommand(id); });
        if (const auto kind = arrowMenu(id))
            addArrow(tools, a, *kind);
    }
    applyLabels();
    emit buttonsRebuilt();
}

void ToolBarFeature::addArrow(QToolBar* tools, QAction* button, MenuKind kind) {
    auto* b = qobject_cast<QToolButton*>(tools->widgetForAction(button));
    // Without a QToolButton behind the action there is no arrow to attach; the button still runs
    // its command.
    if (!b)
        return;
    auto* menu = new QMenu(b);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    // The menu is cleared and refilled by the frame each time it opens, so it shows the current
    // entries.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, kind] {
        menu->clear();
        frame_.fillMenu(kind, menu);
    });
}

void ToolBarFeature::applyLabels() {
    if (QToolBar* tools = bar())
        tools->setToolButtonStyle(frame_.app().settings().flag(SettingKey::TextLabel)
                                      ? Qt::ToolButtonTextUnderIcon
                                      : Qt::ToolButtonIconOnly);
}

void ToolBarFeature::applyLock() {
    const bool locked = frame_.app().settings().flag(SettingKey::LockToolbar);
    // Locking applies to every tool bar directly under the window, not just the main one.
    for (QToolBar* b : frame_.window().findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        b->setMovable(!locked);
}

void ToolBarFeature::customize() {
    SettingsStore& s = frame_.app().settings();
    DialogCustomize dialog(ToolBarLayout::parse(s.text(SettingKey::ToolbarButtons)),
                           s.flag(SettingKey::TextLabel), &frame_.window());
    // Cancelling leaves the settings and the bar untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    s.set(SettingKey::ToolbarButtons, ToolBarLayout::format(dialog.buttons()));
    s.set(SettingKey::TextLabel, dialog.textLabels() ? 1 : 0);
    frame_.app().setSettingsDirty();
    // rebuild also reapplies the label style, so this one call covers both settings the dialog
    // changed.
    rebuild();
}

void ToolBarFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::LockToolbars,
        [this] {
            SettingsStore& s = frame_.app().settings();
            s.set(SettingKey::LockToolbar, s.flag(SettingKey::LockToolbar) ? 0 : 1);
            frame_.app().setSettingsDirty();
            applyLock();
        },
        [this] {
            // Always enabled; ticked while the bars are locked.
            return CommandState{true, frame_.app().settings().flag(SettingKey::LockToolbar)};
        });
    commands.bind(
        cmd::ToolbarText,
        [this] {
            SettingsStore& s = frame_.app().settings();
            s.set(SettingKey::TextLabel, s.flag(SettingKey::TextLabel) ? 0 : 1);
            frame_.app().setSettingsDirty();
            applyLabels();
        },
        [this] {
            // Enabled only while the main tool bar exists, since labels and customizing act on it
            // alone.
            return CommandState{bar() != nullptr, frame_.app().settings().flag(SettingKey::TextLabel)};
        });
    commands.bind(
        cmd::CustomizeToolbar, [this] { customize(); },
        [this] {
            return CommandState{bar() != nullptr, false};
        });
}

} // namespace tarnel
