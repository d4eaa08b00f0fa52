#pragma once
#include "frame/PageWindowHost.h"
#include "frame/UndoCloseRing.h"
#include "lists/PageLists.h"

#include <QDialog>
#include <QIcon>
#include <functional>
#include <vector>

class QCheckBox;
class QTabBar;
class QTreeWidget;

namespace tarnel {

// "页面管理器": four lists of pages, one shown at a time: the pages of the last visit, the pages closed
// in the last run, the pages open now and the pages closed in this run. The lists come from the caller's
// sources, asked again each time a list is shown; what the user asks for goes out as signals, so the
// caller opens, activates and closes pages and keeps the closed-pages ring.
class DialogPageManager : public QDialog {
    Q_OBJECT
  public:
    enum List { LastVisit = 0, LastClosed = 1, Current = 2, Closed = 3 };

    struct Sources {
        std::function<std::vector<PageListEntry>()> lastVisit; // LoadPageList("LastVisit.ini")
        std::function<std::vector<ClosedPage>()> lastClosed;   // ReadClosedPages("LastClose.ini")
        std::function<std::vector<PageListEntry>()> current;   // the tabs in tab order, with page ids
        std::function<std::vector<ClosedPage>()> closed;       // ClosedPagesOf(ring)
        std::function<QIcon(int icon)> icon;                   // the tab bar's state icons; may be empty
    };

    DialogPageManager(Sources sources, List list, bool offline, QWidget* parent = nullptr);

    List currentList() const { return list_; }
    void showList(List list);
    QTreeWidget* list() const { return rows_; }
    QTabBar* tabs() const { return tabs_; }

    // The actions behind the buttons.
    void tickAll(bool ticked);
    void openCurrentRow();
    void openTickedRows(); // and close the dialog as cancelled
    void deleteCurrentRow();
    void deleteTickedRows();
    // Column 0 the name, 1 the address of the selected row.
    void setSelectedText(int column, const QString& text);

  signals:
    // Pages to open, in list order, each in a new page window (locked when its icon says so).
    void openPages(const std::vector<tarnel::PageListEntry>& pages);
    void activatePage(tarnel::PageId page);
    // Pages to close unless locked or already closing.
    void closePages(const std::vector<tarnel::PageId>& pages);
    // OK on the open pages: write "Visiting.ini".
    void saveCurrentPages();
    // OK on this run's closed pages: the ring becomes the list, top row newest.
    void replaceClosedPages(const std::vector<tarnel::ClosedPage>& newestFirst);
    // The offline box was clicked; the caller runs its work-offline command.
    void workOfflineClicked(bool offline);

  public slots:
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill();
    void addRow(const PageListEntry& page, bool top, bool ticked);
    PageListEntry rowAt(int row) const;
    std::vector<PageListEntry> tickedRows() const;
    std::vector<int> tickedIndexes() const;
    void removeRow(int row);
    void askText(int column);

    Sources sources_;
    List list_ = LastVisit;
    QTabBar* tabs_ = nullptr;
    QTreeWidget* rows_ = nullptr;
    QCheckBox* offline_ = nullptr;
};

} // namespace tarnel
