#pragma once
#include <QObject>
#include <QPageLayout>

class QWebEngineView;
class QWidget;

namespace tarnel {

// Printing of a page: the system's print dialog, a preview and the page setup whose layout later prints
// use. The engine prints asynchronously; a printer stays alive until it reports the end.
class PagePrinter : public QObject {
    Q_OBJECT
  public:
    explicit PagePrinter(QWidget* parent);
    void print(QWebEngineView* view);
    void preview(QWebEngineView* view);
    void pageSetup();
    const QPageLayout& layout() const { return layout_; }

  private:
    QWidget* parent_;
    QPageLayout layout_;
    bool busy_ = false;
};

} // namespace tarnel
