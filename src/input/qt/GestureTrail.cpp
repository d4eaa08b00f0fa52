/*
 * Draws a translucent polyline over the page for the pointer's path: start covers the page and
 * shows the overlay, extend adds points and repaints only the new segment, finish clears and hides
 * it.
 */
#include "input/qt/GestureTrail.h"

#include <QPainter>
#include <QPen>

namespace tarnel {

namespace {

// A trail of a long stroke keeps its shape without growing without end.
constexpr int kMaxPoints = 4096;

} // namespace

GestureTrail::GestureTrail(QWidget* page) : QWidget(page) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void GestureTrail::start(QPoint at) {
    points_.clear();
    points_ << at;
    // Covers the whole page and goes above its siblings so the stroke is visible anywhere on the
    // page.
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void GestureTrail::extend(QPoint to) {
    // Points before start, repeats of the last point and points past kMaxPoints are dropped.
    if (points_.isEmpty() || points_.back() == to || points_.size() >= kMaxPoints)
        return;
    // Only the new segment's box is repainted, padded by 4 pixels so the 3-pixel round-capped pen
    // is not cut off.
    const QRect dirty = QRect(points_.back(), to).normalized().adjusted(-4, -4, 4, 4);
    points_ << to;
    update(dirty);
}

void GestureTrail::finish() {
    points_.clear();
    hide();
}

void GestureTrail::paintEvent(QPaintEvent*) {
    // A single point has no segment to draw.
    if (points_.size() < 2)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 120, 230, 160), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(points_);
}

} // namespace tarnel
