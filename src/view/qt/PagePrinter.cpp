/*
 * Prints a web view through Qt's print, preview and page-setup dialogs, each starting from the
 * cached layout, which only an accepted page setup changes. busy_ keeps a second print or preview
 * from starting while one is still running.
 */
#include "view/qt/PagePrinter.h"

#include <QEventLoop>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineView>
#include <memory>

namespace tarnel {

PagePrinter::PagePrinter(QWidget* parent) : QObject(parent), parent_(parent) {}

const QPageLayout& PagePrinter::layout() {
    if (!layout_)
        layout_ = QPrinter().pageLayout();
    return *layout_;
}

void PagePrinter::print(QWebEngineView* view) {
    if (!view || busy_)
        return;
    // Shared so the printer outlives this call: the printFinished lambda keeps a copy until the
    // engine is done.
    auto printer = std::make_shared<QPrinter>();
    printer->setPageLayout(layout());
    QPrintDialog dialog(printer.get(), parent_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    busy_ = true;
    // The connection holds itself so the lambda can disconnect after the first printFinished,
    // which releases the printer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(view, &QWebEngineView::printFinished, this, [this, printer, connection](bool) {
        busy_ = false;
        disconnect(*connection);
    });
    view->print(printer.get());
}

void PagePrinter::preview(QWebEngineView* view) {
    if (!view || busy_)
        return;
    QPrinter printer;
    printer.setPageLayout(layout());
    QPrintPreviewDialog dialog(&printer, parent_);
    // The preview asks for pages synchronously; the engine answers later, so wait for it here.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [view](QPrinter* target) {
        // The nested loop keeps paintRequested from returning until printFinished fires, so the
        // preview has its pages when it draws.
        QEventLoop loop;
        bool ok = false;
        auto c = connect(view, &QWebEngineView::printFinished, &loop, [&](bool success) {
            ok = success;
            loop.quit();
        });
        view->print(target);
        loop.exec();
        disconnect(c);
        (void)ok;
    });
    busy_ = true;
    dialog.exec();
    busy_ = false;
}

void PagePrinter::pageSetup() {
    QPrinter printer;
    printer.setPageLayout(layout());
    QPageSetupDialog dialog(&printer, parent_);
    if (dialog.exec() == QDialog::Accepted)
        layout_ = printer.pageLayout();
}

} // namespace tarnel
