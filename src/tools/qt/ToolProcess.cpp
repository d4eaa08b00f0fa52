#include "tools/qt/ToolProcess.h"

#include <QSocketNotifier>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarnel {

namespace {
// waitid() by pidfd (P_PIDFD of the kernel headers, which the C library headers lack).
constexpr int kPidfdIdType = 3;
int pidfdOpen(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}
int pidfdSignal(int pidfd, int sig) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}
} // namespace

ToolProcess* ToolProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& workingFolder, QObject* parent, std::string* error) {
    std::string path = program;
    if (path.find('/') == std::string::npos) {
        // A bare name is looked up in PATH only, never in the current folder.
        path = QStandardPaths::findExecutable(QString::fromStdString(program)).toStdString();
        if (path.empty()) {
            if (error)
                *error = std::strerror(ENOENT);
            return nullptr;
        }
    }
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The browser's own signal handling is not the tool's.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        if (error)
            *error = std::strerror(failed);
        return nullptr;
    }
    // The child is not reaped before this (only reap() waits for it), so its id still names it here.
    const int pidfd = pidfdOpen(pid);
    return new ToolProcess(pid, pidfd, parent);
}

ToolProcess::ToolProcess(int pid, int pidfd, QObject* parent) : QObject(parent), pid_(pid), pidfd_(pidfd) {
    if (pidfd_ < 0) {
        // Without a pidfd the process cannot be followed safely: it is only reaped, never signalled.
        ended_ = true;
        return;
    }
    notifier_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { reap(); });
}

ToolProcess::~ToolProcess() {
    if (pidfd_ >= 0)
        ::close(pidfd_);
}

void ToolProcess::reap() {
    if (ended_)
        return;
    siginfo_t info{};
    if (::waitid(static_cast<idtype_t>(kPidfdIdType), static_cast<id_t>(pidfd_), &info, WEXITED | WNOHANG) ==
            0 &&
        info.si_pid == 0)
        return; // not yet
    ended_ = true;
    notifier_->setEnabled(false);
    emit finished();
}

bool ToolProcess::requestClose() {
    if (!running())
        return false;
    return pidfdSignal(pidfd_, SIGTERM) == 0;
}

} // namespace tarnel
