/*
 * Sets up a self-pipe: the handler writes one byte into a non-blocking pipe, and a socket notifier
 * on the read end emits exitRequested in the event loop. The pipe, the flag and the handlers are
 * process-wide, so only the first object to find the pipe unopened installs them. The destructor
 * restores the default handlers and closes the pipe.
 */
#include "platform/qt/TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tarnel {

namespace {
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
// A value of -1 means not set up. The constructor returns early when the read end is already open,
// so a second object stays uninstalled.
int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gRequested = 0;

// Only async-signal-safe calls here.
void onSignal(int sig) {
    // A second signal ends the process with 128 plus the signal number, for example 143 for
    // SIGTERM (15).
    if (gRequested)
        ::_exit(128 + sig);
    gRequested = 1;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // errno is kept because write may change it and the interrupted code may be reading it.
    const int saved = errno;
    // The pipe is non-blocking, so when it is full the byte is lost rather than the handler
    // blocking.
    [[maybe_unused]] ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // O_CLOEXEC keeps the pipe out of programs this process starts.
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls that the signal interrupted carry on, instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    // The exit path is over: signals from here on get their default action again.
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    // Cleared so that a later object starts again from a first signal.
    gRequested = 0;
}

void TerminationSignals::readPipe() {
    unsigned char byte = 0;
    // One byte is read per activation, and that byte is the signal number.
    if (::read(gPipe[0], &byte, 1) == 1)
        emit exitRequested(byte);
}

} // namespace tarnel
