/*
 * A dock panel showing the file system under the home folder as a one-column tree. A click on a
 * folder opens or closes it; a click on a file turns its path into a file URL and asks the frame
 * to open it, in a new window when Ctrl is held. Hovering over an entry shows its path in the
 * frame's status text.
 */
#include "lists/qt/FoldersPanel.h"

#include "frame/qt/FrameServices.h"
#include "lang/qt/LangUi.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTreeView>
#include <QUrl>

namespace tarnel {

FoldersPanel::FoldersPanel(FrameServices& frame)
    : QDockWidget(LangString(kCaption), &frame.window()), frame_(frame) {
    setObjectName(QStringLiteral("FoldersPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    const QModelIndex home = model_->setRootPath(QDir::homePath());
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("foldersTree"));
    view_->setModel(model_);
    view_->setRootIndex(home);
    view_->setHeaderHidden(true);
    // Only column 0, the name, stays visible; the model's size, type and date columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        view_->hideColumn(column);
    // Without mouse tracking the view emits entered only while a button is held, so the status
    // text would not follow the pointer.
    view_->setMouseTracking(true);
    setWidget(view_);
    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        // The modifiers are read at the moment the click is handled rather than taken from the
        // mouse event.
        openIndex(index, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    });
    connect(view_, &QTreeView::entered, this,
            [this](const QModelIndex& index) { frame_.setStatusText(model_->filePath(index)); });
}

void FoldersPanel::openIndex(const QModelIndex& index, bool newWindow) {
    if (!index.isValid())
        return;
    if (model_->isDir(index)) {
        view_->setExpanded(index, !view_->isExpanded(index));
        return;
    }
    frame_.openAddress(QUrl::fromLocalFile(model_->filePath(index)).toString(), newWindow);
}

} // namespace tarnel
