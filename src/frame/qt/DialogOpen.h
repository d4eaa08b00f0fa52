#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tarnel {

// "打开": an address or a local file to open, in the active page or a new page window.
class DialogOpen : public QDialog {
    Q_OBJECT
  public:
    DialogOpen(bool openInNew, bool directOpenFile, QWidget* parent = nullptr);
    QString text() const;
    bool openInNew() const;
    bool directOpenFile() const;

  private:
    void browse();

    QLineEdit* text_;
    QCheckBox* openInNew_;
    QCheckBox* directOpenFile_;
};

} // namespace tarnel
