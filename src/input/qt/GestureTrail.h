#pragma once

#include <QPoint>
#include <QPolygon>
#include <QWidget>

namespace tarnel {

// A light line over the page that follows the pointer while a gesture is drawn. It takes no input, so the
// page under it keeps getting the pointer.
class GestureTrail : public QWidget {
    Q_OBJECT
  public:
    explicit GestureTrail(QWidget* page);
    void start(QPoint at);
    void extend(QPoint to);
    void finish();
    int pointCount() const { return static_cast<int>(points_.size()); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPolygon points_;
};

} // namespace tarnel
