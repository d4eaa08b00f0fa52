#pragma once

namespace tarnel {

// Bits of the frame's bars in "FullScreenShow" and "AutoHideShow".
namespace bar {
constexpr int kToolBar = 1;
constexpr int kExtensionBar = 2;
constexpr int kAddressBar = 4;
constexpr int kSearchBar = 8;
constexpr int kFavoritesBar1 = 16;
constexpr int kFavoritesBar2 = 32;
constexpr int kTabBar = 64;
constexpr int kWindowButtons = 128;
constexpr int kMenuBar = 256;
constexpr int kStatusBar = 512;
} // namespace bar

// One mode that hides bars (full screen, or the automatic hiding of the tool bars): switching it on hides
// the visible bars it does not keep and remembers them; switching it off shows exactly those again. While it
// is on, the pointer near the top shows them for a while and the pointer back in the page hides them.
class BarMode {
  public:
    enum class Change { None, Show, Hide };

    bool on() const { return on_; }
    // Returns the bars to hide now.
    int enter(int keepMask, int visibleBits);
    // Returns the bars to show again.
    int leave();
    int hiddenBits() const { return hidden_; }
    // nearTop: the pointer is at the top edge; inUpperArea: it is over the bars at the top.
    Change pointerMoved(bool nearTop, bool inUpperArea);

  private:
    bool on_ = false;
    bool peeking_ = false; // the hidden bars are shown while the pointer is up there
    int hidden_ = 0;
};

} // namespace tarnel
