#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <sys/types.h>

class QWidget;

namespace tarnel {
class CMainFrame;
}

namespace tarnel::bench {

// Runs events until cond holds or the time is up.
bool waitUntil(const std::function<bool()>& cond, int ms);
// Sum of PSS (kB) of this process and every process below it.
long pssOfTree(pid_t root);

// Where the memory of a process tree sits: the process itself and the engine's processes below it.
std::string pssBreakdown(pid_t root);
// count local pages of one site in dir, each with some text to lay out; their file URLs.
QStringList makePages(const QString& dir, int count);

// A profile in dir whose "User/Tarnel.ini" holds the settings that keep a benchmark from asking anything (no
// exit questions) with "StartupMode" startupMode, then extra (more sections).
void writeProfile(const QString& dir, int startupMode, const char* extra = "");
// Runs this program once per variant, each in a fresh process (so memory figures do not mix), with the
// variant as its only argument; their output goes to ours.
void runVariantsInChildren(const char* self, std::initializer_list<const char*> variants, int timeoutMs);
// Pages of the frame that have finished loading.
int countLoaded(tarnel::CMainFrame* frame);

} // namespace tarnel::bench
