#pragma once
#include <functional>

namespace tarnel {

// What the frame does when its message queue runs empty: a deferred favorites refresh on the 32nd idle
// pass after the request, one automatic tool start per pass while the first instance starts them, and a
// settings save when something set the dirty flag.
class IdleWork {
  public:
    struct Hooks {
        std::function<void(int)> postDeferredRefresh;
        std::function<bool()> startNextAutoTool; // false when the list is exhausted
        std::function<void()> saveSettings;
    };
    explicit IdleWork(Hooks hooks) : hooks_(std::move(hooks)) {}

    // Returns true only for pass 0: one more idle call is wanted.
    bool onIdle(int pass);

    void requestFavRefresh(int value) { pendingFavRefresh_ = value; }
    void setSettingsDirty() { settingsDirty_ = true; }
    bool settingsDirty() const { return settingsDirty_; }
    bool firstInstance() const { return firstInstance_; }
    void setFirstInstance(bool v) { firstInstance_ = v; }

  private:
    Hooks hooks_;
    int pendingFavRefresh_ = 0;
    int idlePassCount_ = 0;
    bool settingsDirty_ = false;
    bool firstInstance_ = false;
};

} // namespace tarnel
