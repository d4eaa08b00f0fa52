#pragma once

#include "lists/AliasTable.h"

#include <QDialog>

class QTreeWidget;

namespace tarnel {

// "设置网址缩写": the alias table as a list to insert into, edit and delete from.
class DialogAlias : public QDialog {
    Q_OBJECT
  public:
    DialogAlias(const AliasTable& table, QWidget* parent = nullptr);
    // The table as the list stands (names trimmed).
    AliasTable result() const;

  private:
    void insert();
    void edit();
    void remove();

    QTreeWidget* list_;
};

} // namespace tarnel
