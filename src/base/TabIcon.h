#pragma once

namespace tarnel::tabicon {

// The state icons a tab shows: loading phases 0-3, then the page states; site icons come after them.
inline constexpr int kPlain = -1;
inline constexpr int kLoadStarted = 0;   // the tab is new
inline constexpr int kLoadRequested = 1; // a load was asked for; progress moves it on to the last phase
inline constexpr int kLoadLastPhase = 3;
inline constexpr int kLocked = 4;
inline constexpr int kLoadedInactive = 5;
inline constexpr int kProtected = 6;
inline constexpr int kSaved = 7; // counts as loaded-while-inactive when the page is activated
inline constexpr int kPressed = 8;
inline constexpr int kRead = 9;
inline constexpr int kMarked = 10;
inline constexpr int kFirstSiteIcon = 11;

} // namespace tarnel::tabicon
