#pragma once

namespace tarnel {

class AppFrame;
class CMainFrame;
class CTarnelApp;

// Before the QApplication exists: the engine's process settings and every URL scheme of the program.
void prepareTarnelProcess();
// The main frame with every feature registered; the factory the application object is given.
AppFrame* makeMainFrame(CTarnelApp& app);
// The features, in the order their commands are bound and their hooks run.
void registerFeatures(CMainFrame& frame);

} // namespace tarnel
