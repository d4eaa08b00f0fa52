#pragma once
#include "tools/CollectorText.h"

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

class QAction;
class QMimeData;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;

namespace tarnel {

// The floating collector: three plain text pages (notes, the output log, kept scripts) under a tool bar.
// It only shows and edits; what its buttons do is the feature's (CollectorFeature).
class CollectorWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CollectorWindow(QWidget* parent);

    QPlainTextEdit* edit(CollectorPage page) const { return edits_[static_cast<int>(page)]; }
    CollectorPage current() const { return current_; }
    void showPage(CollectorPage page);
    // The page's action on the bar (for its pressed state).
    QAction* action(int commandId) const;

  signals:
    void command(int id);
    // Something was dropped on the window.
    void dropped(const QMimeData* data);
    // The window's close box: it hides.
    void closing();
    // A double click in the output page.
    void outputDoubleClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QToolBar* bar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::array<QPlainTextEdit*, 3> edits_{};
    CollectorPage current_ = CollectorPage::Text;
};

} // namespace tarnel
