#pragma once

#include <QDialog>

class QLineEdit;

namespace tarnel {

// "输入网址缩写": one alias name and its address.
class DialogInputAlias : public QDialog {
    Q_OBJECT
  public:
    DialogInputAlias(const QString& name, const QString& url, QWidget* parent = nullptr);
    // Both with leading blanks removed; empty when either is empty.
    bool filled() const;
    QString name() const;
    QString url() const;

  private:
    QLineEdit* name_;
    QLineEdit* url_;
};

} // namespace tarnel
