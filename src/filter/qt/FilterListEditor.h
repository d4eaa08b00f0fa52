#pragma once
#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace tarnel {

// One filter list on an options page: the entries in one column with 插入, 删除 and 编辑. Insert appends
// "http://www." and starts editing it; Delete selects the entry that moves into the deleted one's place;
// Edit and a double click edit in place.
class FilterListEditor : public QWidget {
    Q_OBJECT
  public:
    struct Ids {
        int list;
        int insert;
        int remove;
        int edit;
    };
    FilterListEditor(const Ids& ids, QWidget* parent = nullptr);

    void setEntries(const std::vector<std::string>& entries);
    // The entries as edited, each normalised as stored (a drive path becomes a file URL).
    std::vector<std::string> entries() const;
    QListWidget* list() const { return list_; }

    void insertEntry();
    void removeSelected();
    void editSelected();

  private:
    QListWidget* list_ = nullptr;
};

} // namespace tarnel
