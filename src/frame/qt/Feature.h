#pragma once
#include <string_view>

class QMenu;

namespace tarnel {

class CChildFrame;
class CommandDispatcher;
class OptionsDialog;

// The moments of the exit path a feature may take part in, in the order they run.
enum class ExitStep {
    FinalSettings, // the last values go into the settings, which are saved right after
    SaveLists,     // after the settings are saved: the feature's own files
    SavePages,     // while the page windows still exist: lists of the open and closed pages
};

// Menus the frame builds on demand; a feature adds the items of the dynamic lists it owns.
enum class MenuKind {
    Tab,               // a tab's menu
    DragLink,          // the menu of a link dragged in a page (the command target is the dragged link)
    ProxyServerButton, // the arrow of the proxy server's tool bar button
    WebProxyButton,    // the arrow of the web proxy's tool bar button
    GoButton,          // the arrow of the address bar's Go button
};

// One feature of the frame: it binds its commands, adds its options pages and menu items, and takes part
// in start-up, the frame's timer, idle saves and the exit path. The frame calls every hook of every
// feature in registration order; a feature reaches the frame only through FrameServices.
class Feature {
  public:
    virtual ~Feature() = default;

    virtual void bindCommands(CommandDispatcher& /*commands*/) {}
    virtual void addOptionsPages(OptionsDialog& /*dialog*/) {}
    // The options dialog was accepted and the settings changed.
    virtual void optionsApplied() {}
    virtual void fillMenu(MenuKind /*kind*/, QMenu* /*menu*/) {}
    // The frame read its load-phase keys (before it is shown).
    virtual void loadSettings() {}
    // The frame is shown: placement the feature restores (full screen, hidden bars).
    virtual void frameShown() {}
    // The second start-up phase: late-phase keys are read.
    virtual void lateInit() {}
    // After the start has settled; unattended runs (screenshots) ask nothing.
    virtual void startupSettled(bool /*unattended*/) {}
    // The frame's 750 ms timer.
    virtual void frameTick() {}
    // A settings save started: write what changed.
    virtual void saveChanged() {}
    // A page window was created, before its first navigation.
    virtual void pageCreated(CChildFrame& /*page*/) {}
    virtual void exitStep(ExitStep /*step*/) {}
    // Work still under way that exiting would cut off (a running download): the exit question asks first.
    virtual bool busyAtExit() const { return false; }
};

} // namespace tarnel
