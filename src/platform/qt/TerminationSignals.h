#pragma once
#include <QObject>

class QSocketNotifier;

namespace tarnel {

// Turns SIGTERM, SIGINT and SIGHUP into a request the event loop delivers, so the exit path runs as
// ordinary code and never inside a signal handler. The handler only writes the signal's number to a pipe;
// a second signal while the first is being handled ends the process at once, for a user or service
// manager that will not wait.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then keep their defaults).
    bool installed() const { return notifier_ != nullptr; }

  signals:
    void exitRequested(int signalNumber);

  private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tarnel
