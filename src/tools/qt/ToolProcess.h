#pragma once
#include <QObject>
#include <string>
#include <vector>

class QSocketNotifier;

namespace tarnel {

// A program the browser started: a child process held by a pidfd taken before the child can be reaped, so a
// later close request reaches this process and never another one that reused its id. The child is reaped
// when it ends (the pidfd turns readable); it may outlive the browser.
class ToolProcess : public QObject {
    Q_OBJECT
  public:
    // Starts program (a path, or a bare name looked up in PATH only) with the arguments, each one argument,
    // in workingFolder (the current folder when empty). Returns nullptr with error set when it could not.
    static ToolProcess* start(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, QObject* parent,
                              std::string* error = nullptr);
    ~ToolProcess() override;

    int pid() const { return pid_; }
    bool running() const { return pidfd_ >= 0 && !ended_; }
    // Asks the program to end (SIGTERM through the pidfd); false when it has ended already.
    bool requestClose();

  signals:
    void finished();

  private:
    ToolProcess(int pid, int pidfd, QObject* parent);
    void reap();

    int pid_ = 0;
    int pidfd_ = -1;
    bool ended_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tarnel
