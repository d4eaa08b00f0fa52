#pragma once

namespace tarnel {

class CMainFrame;

// Binds the commands that act on the active page (or on every page) to the frame's dispatcher. Ids the
// frame already binds itself are left alone.
void bindPageViewCommands(CMainFrame& frame);
// Automatic scrolling of the active page or of all pages: switches, portion and speed.
void bindAutoScrollCommands(CMainFrame& frame);

} // namespace tarnel
