#pragma once
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace tarnel {

// Paces changes to the frame's bars (status text, progress, tabs). Where the window is composed through GL
// every repaint of any bar redraws the whole window, and a loading page changes its progress, status and
// tab icon many times a second: those changes go out together, at most once a round.
class BarPacer : public QObject {
    Q_OBJECT
  public:
    // What a change is about; a later change with the same key replaces a waiting one.
    using Key = std::pair<int, std::uint64_t>;
    enum class Mode {
        // At once, unless the bars are paced (a page is loading).
        WhilePaced,
        // At once when nothing changed in the last round, else with the next round.
        Throttled,
    };

    explicit BarPacer(QObject* parent, int roundMs = 100);

    void post(Key key, std::function<void()> apply, Mode mode);
    // While on, every change waits for the next round; turning it off applies what waits at once.
    void setPaced(bool on);
    bool paced() const { return paced_; }
    // Applies everything waiting now.
    void flush();
    bool waiting() const { return !pending_.empty(); }

  private:
    void round();

    std::map<Key, std::function<void()>> pending_;
    QTimer timer_;
    bool paced_ = false;
};

} // namespace tarnel
