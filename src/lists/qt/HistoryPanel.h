#pragma once
#include <QDockWidget>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnel {

class FrameServices;
class HistoryStore;
class HistoryWriter;

// "历史": the side panel with every visited page by day and site, searched as one types; a page opens with a
// click (a new page with Ctrl held) and goes with Delete or its menu.
class HistoryPanel : public QDockWidget {
    Q_OBJECT
  public:
    HistoryPanel(FrameServices& frame, HistoryWriter& writer, HistoryStore& reader);

    QLineEdit* searchBox() const { return search_; }
    QTreeWidget* tree() const { return tree_; }
    // Lists the history again for the words in the search box.
    void refill();
    // The page items shown, for the address given (nullptr when it is not listed).
    QTreeWidgetItem* itemFor(const std::string& url) const;
    void deleteItem(QTreeWidgetItem* item);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open(QTreeWidgetItem* item, bool newWindow);
    void showMenu(const QPoint& pos);

    FrameServices& frame_;
    HistoryWriter& writer_;
    HistoryStore& reader_;
    QLineEdit* search_ = nullptr;
    QTreeWidget* tree_ = nullptr;
};

} // namespace tarnel
