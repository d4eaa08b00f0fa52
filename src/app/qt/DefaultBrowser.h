#pragma once

#include <QObject>
#include <QString>

namespace tarnel {

// Making this program the desktop's default web browser. The desktop keeps that choice itself; xdg-settings
// sets it for whichever desktop runs, given the name of the program's installed desktop entry.
class DefaultBrowser : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kDesktopEntry = "tarnel.desktop";

    using QObject::QObject;
    // Empty when the choice can be made here; otherwise why it cannot, in the interface's language.
    static QString unavailableReason();
    // Starts the change; finished() reports it. One change at a time.
    void makeDefault();

  signals:
    void finished(bool ok, const QString& message);

  private:
    bool running_ = false;
};

} // namespace tarnel
