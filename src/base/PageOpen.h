#pragma once

namespace tarnel {

// How a page is opened. The numbers are the ones stored in settings and files.
enum class OpenMode {
    Reuse = 0,            // create, or reuse an idle blank page, without navigating
    ReuseAndNavigate = 1, // create or reuse, then navigate
    New = 2,              // always create, then navigate
};

enum class OpenKind {
    Blank = 0, // about:blank
    Home = 1,  // the home page
    Text = 2,  // the given text (about:blank when empty)
};

// Where the new page's tab goes: by the "NewSequence" setting, or appended in opening order (pages
// opened as a list keep the list's order).
enum class TabPlacement { BySetting, InOrder };

} // namespace tarnel
