#pragma once
#include "platform/HandOffMessage.h"

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace tarnel {

// The running instance's side of the hand-off: a local socket in the user's private runtime folder that
// accepts messages only from processes of the same user.
class InstanceChannel : public QObject {
    Q_OBJECT
  public:
    using Receiver = std::function<void(HandOffMessage::Kind kind, const std::string& text)>;

    InstanceChannel(QString socketPath, Receiver receiver, QObject* parent = nullptr);
    bool listen();

    // The second start's side. Waits at most timeoutMs in all, so a hung instance never blocks a start.
    // Returns an empty string on success, else why it failed.
    static QString send(const QString& socketPath, HandOffMessage::Kind kind, const std::string& text,
                        int timeoutMs = 5000);

  private:
    void accept();

    QString path_;
    Receiver receiver_;
    QLocalServer* server_ = nullptr;
};

} // namespace tarnel
