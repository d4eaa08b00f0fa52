#pragma once
#include <QObject>
#include <QPageLayout>
#include <optional>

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
    const QPageLayout& layout();

  private:
    QWidget* parent_;
    // Taken from the system's default printer on first use: asking for it loads the print system, which
    // start-up should not pay for.
    std::optional<QPageLayout> layout_;
    bool busy_ = false;
};

} // namespace tarnel
