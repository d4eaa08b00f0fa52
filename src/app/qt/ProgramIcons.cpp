/*
 * Draws the program's own icons with QPainter on a 32-unit canvas, scaled to each of several pixel
 * sizes. Each icon sits in a function-local static, so it is drawn once per process. standard()
 * caches style icons by StandardPixmap and drops the whole cache when the application's style
 * object changes.
 */
#include "app/qt/ProgramIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <map>

namespace tarnel {

namespace {

template <class Draw> QIcon drawn(Draw draw) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The scale maps the 32-unit design onto the pixmap; at 16 pixels the factor is 0.5, so x
        // from 3 to 29 lands at 1.5 to 14.5.
        p.scale(size / 32.0, size / 32.0);
        draw(p);
        // Painting must end before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon ProgramIcons::program() {
    // A static local is initialised once, on first call, even with concurrent callers.
    static const QIcon icon = drawn([](QPainter& p) {
        // A blue tab with a white "T" over a lighter page.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9c, 0xc3, 0xf0));
        p.drawRoundedRect(QRectF(3, 9, 26, 20), 3, 3);
        p.setBrush(QColor(0x1f, 0x5f, 0xbf));
        p.drawRoundedRect(QRectF(3, 3, 16, 12), 3, 3);
        // A strip from y 9 to 13 across the page's full width squares off the tab's lower corners
        // and joins the tab to the page.
        p.drawRect(QRectF(3, 9, 26, 4));
        p.setBrush(Qt::white);
        // The crossbar of the T; the next rectangle is its stem, centred at x 16.
        p.drawRect(QRectF(8, 16, 16, 3));
        p.drawRect(QRectF(14.5, 16, 3, 10));
    });
    return icon;
}

QIcon ProgramIcons::home() {
    static const QIcon icon = drawn([](QPainter& p) {
        QPainterPath roof;
        roof.moveTo(16, 4);
        roof.lineTo(29, 16);
        roof.lineTo(3, 16);
        roof.closeSubpath();
        p.setPen(QPen(QColor(0x80, 0x30, 0x20), 1.5));
        p.setBrush(QColor(0xd0, 0x50, 0x30));
        p.drawPath(roof);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
        p.setBrush(QColor(0xf4, 0xf0, 0xe0));
        p.drawRect(QRectF(7, 16, 18, 12));
        p.setBrush(QColor(0x1f, 0x5f, 0xbf));
        p.drawRect(QRectF(14, 20, 5, 8));
    });
    return icon;
}

QIcon ProgramIcons::page() {
    static const QIcon icon = drawn([](QPainter& p) {
        QPainterPath sheet;
        sheet.moveTo(7, 3);
        sheet.lineTo(20, 3);
        sheet.lineTo(26, 9);
        sheet.lineTo(26, 29);
        sheet.lineTo(7, 29);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(0x50, 0x60, 0x70), 1.5));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 1.5));
        for (int y : {13, 17, 21, 25})
            p.drawLine(QPointF(10, y), QPointF(23, y));
    });
    return icon;
}

QIcon ProgramIcons::standard(QStyle::StandardPixmap which) {
    // QPointer goes null when the style is deleted, so a replacement style, even one built at the
    // same address, never matches and the cache is rebuilt.
    static QPointer<QStyle> askedOf;
    static std::map<QStyle::StandardPixmap, QIcon> made;
    QStyle* style = QApplication::style();
    if (askedOf != style) {
        made.clear();
        askedOf = style;
    }
    auto it = made.find(which);
    if (it == made.end())
        it = made.emplace(which, style->standardIcon(which)).first;
    return it->second;
}

} // namespace tarnel
