#pragma once
#include <QDialog>
#include <array>

class QCheckBox;

namespace tarnel {

// "全部清除": which kinds of traces to erase at once, as bits of "CleanAllMode".
class DialogCleanAll : public QDialog {
    Q_OBJECT
  public:
    explicit DialogCleanAll(int mask, QWidget* parent = nullptr);
    int mask() const;

  private:
    std::array<QCheckBox*, 7> boxes_{};
};

} // namespace tarnel
