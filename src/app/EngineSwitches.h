#pragma once
#include <string>

namespace tarnel {

// The engine's command-line switches as the program needs them, from what the user gave (the
// QTWEBENGINE_CHROMIUM_FLAGS text): pages of one site share a renderer process, and each site has a process
// of its own, so that a page put to sleep can end its process. What the user gave is kept; a feature list the
// user disabled is extended, not replaced.
std::string withEngineSwitches(const std::string& given);

} // namespace tarnel
