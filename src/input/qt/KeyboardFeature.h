#pragma once

#include "frame/qt/Feature.h"
#include "input/AcceleratorTable.h"
#include "input/ShortcutKeys.h"

#include <QObject>

#include <memory>

class QWidget;

namespace tarnel {

class FrameServices;
class GlobalHotKey;

// The keyboard of the main window: the key table (whatever widget of the window has the focus, the page's
// engine included), the function keys' texts, Ctrl+1 … Ctrl+0, the show/hide hot key and hiding the
// window, the function-key dialog and the options page of the hot key and key set.
class KeyboardFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit KeyboardFeature(FrameServices& frame);
    ~KeyboardFeature() override;

    void bindCommands(CommandDispatcher& commands) override;
    void addOptionsPages(OptionsDialog& dialog) override;
    void loadSettings() override;
    void exitStep(ExitStep step) override;

    // Hides or shows the main window (the hot key, the tray and command 32963 all come here).
    void toggleMainWindow();
    bool hotKeyRegistered() const { return hotKeyRegistered_; }
    // The options page's "更新": the new chord in place of the held one; false leaves the old one held.
    bool changeHotKey(keys::KeyChord chord);
    void clearHotKey();
    const AcceleratorTable& table();
    ShortcutKeys shortcutKeys() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Actions;
    // The command the key runs from this widget, 0 when the widget keeps the key.
    int commandFor(keys::KeyChord chord, QWidget* receiver);
    bool runnable(int command) const;
    void hideMainWindow();
    // The hot key or a tray icon can show the window again once it is hidden.
    bool canComeBack() const;
    // The chord held now, kept in the settings file at once ({} for none).
    void storeHotKey(keys::KeyChord chord);
    void askOnRestore();
    void selectTab(int index);
    void dropAddressList();
    void focusAddressBox();

    FrameServices& frame_;
    std::unique_ptr<AcceleratorTable> table_;
    GlobalHotKey* hotKey_ = nullptr;
    bool hotKeyRegistered_ = false;
    keys::KeyChord heldChord_;
    bool wasMaximized_ = false;
    // The password was given for the restore under way; the window's own restore event asks nothing.
    bool confirmed_ = false;
    bool asking_ = false;
};

} // namespace tarnel
