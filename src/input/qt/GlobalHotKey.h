#pragma once

#include "input/KeyChord.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <vector>

namespace tarnel {

// One key combination that reaches the program from any window of the desktop: a key grab on the X
// server's root window. Where the session is not X11 (Wayland, offscreen) nothing can be grabbed.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;

    // Whether this desktop lets a program grab a key at all.
    static bool supported();
    // Grabs the chord in place of the current one; false when another program holds it or it cannot be
    // grabbed (then no key is held).
    bool grab(keys::KeyChord chord);
    void release();
    bool held() const { return !grabbed_.empty(); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  signals:
    void pressed();

  private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };
    std::vector<Grab> grabbed_;
    std::uint8_t keycode_ = 0;
    std::uint16_t modifiers_ = 0;
};

} // namespace tarnel
