#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

namespace tarnel {

// Which proxy-server group an import fills or an export writes: one of the groups, or a new name typed in.
class DialogSelectProxy : public QDialog {
    Q_OBJECT
  public:
    DialogSelectProxy(const std::vector<std::string>& groups, bool offerClear, QWidget* parent = nullptr);

    // The chosen group's place among the proxy-server groups, or -1 when the text names none of them.
    int position() const;
    QString typedName() const;
    bool clearGroup() const;

  private:
    QComboBox* groups_ = nullptr;
    QCheckBox* clear_ = nullptr;
};

} // namespace tarnel
