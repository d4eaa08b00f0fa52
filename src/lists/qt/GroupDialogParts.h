#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace tarnel {

// Pieces the group dialogs share.

// A push button carrying its dialog control id (for the language layer) that never becomes the default.
QPushButton* groupDialogButton(QWidget* parent, int id, const QString& text);

// An up and a down arrow button calling move(-1) and move(1).
QHBoxLayout* upDownArrows(QWidget* parent, const std::function<void(int)>& move);

// Moves the current row of a flat list by one place up (-1) or down (1), with its data, tick and
// selection; nothing at either end. The list sends no signals while the row is out of it.
void moveCurrentRow(QTreeWidget* list, int by);

} // namespace tarnel
