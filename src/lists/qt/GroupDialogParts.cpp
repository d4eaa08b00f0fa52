/*
 * Builds the small widgets the group dialogs share: a push button tagged with its control id, a
 * row of up and down arrows wired to one move callback, and the step that moves the current row of
 * a flat list.
 */
#include "lists/qt/GroupDialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnel {

QPushButton* groupDialogButton(QWidget* parent, int id, const QString& text) {
    auto* b = new QPushButton(text, parent);
    // The id is kept as the "ctrlId" property, where the language layer can look it up.
    b->setProperty("ctrlId", id);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* upDownArrows(QWidget* parent, const std::function<void(int)>& move) {
    auto* row = new QHBoxLayout;
    for (int by : {-1, 1}) {
        auto* b = new QToolButton(parent);
        b->setArrowType(by < 0 ? Qt::UpArrow : Qt::DownArrow);
        // Each button captures its own step, so the up arrow always calls move(-1) and the down
        // arrow move(1).
        QObject::connect(b, &QToolButton::clicked, parent, [move, by] { move(by); });
        row->addWidget(b);
    }
    return row;
}

void moveCurrentRow(QTreeWidget* list, int by) {
    QTreeWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const int from = list->indexOfTopLevelItem(item);
    const int to = from + by;
    // A move past either end does nothing, for example moving row 0 up.
    if (to < 0 || to >= list->topLevelItemCount())
        return;
    // The blocker stays in force until the function returns, so the take, insert and reselect send
    // no signals.
    QSignalBlocker block(list);
    list->takeTopLevelItem(from);
    list->insertTopLevelItem(to, item);
    list->setCurrentItem(item);
}

} // namespace tarnel
