#pragma once
#include "lists/GroupEntry.h"

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QTreeWidget;

namespace tarnel {

// "选择地址": saves the open pages as a group. The rows come in as group members (tab title, address and
// the page's download-control flags) in tab order, all ticked; OK appends the ticked rows to the group
// file named in the box, creating it when new, and keeps the dialog open when the name or the write is
// refused. The caller rebuilds its group menu after OK.
class DialogGroupSelect : public QDialog {
    Q_OBJECT
  public:
    DialogGroupSelect(std::filesystem::path groupFolder, const std::vector<GroupEntry>& pages,
                      const std::vector<std::string>& groupNames, int defaultFlags,
                      QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    QComboBox* nameBox() const { return name_; }
    // The group saved by OK.
    const std::string& savedGroup() const { return saved_; }
    struct Row {
        GroupEntry page;
        bool ticked = true;
    };
    // The rows as they stand, in list order.
    std::vector<Row> rows() const;

    void setTimeName();
    void tickAll(bool ticked);
    void moveSelected(int by);
    void editSelected();

  public slots:
    void accept() override;

  private:
    std::filesystem::path folder_;
    int defaultFlags_ = 0;
    QTreeWidget* list_ = nullptr;
    QComboBox* name_ = nullptr;
    std::string saved_;
};

} // namespace tarnel
