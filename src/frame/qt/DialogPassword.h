#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarnel {

// "输入密码": a prompt, a hidden password field and, when asked for, a "记住密码" box.
class DialogPassword : public QDialog {
    Q_OBJECT
  public:
    struct Result {
        QString password;
        bool remember = false;
    };

    DialogPassword(const QString& prompt, bool offerRemember, QWidget* parent = nullptr);
    void setPassword(const QString& password);
    void setRemember(bool remember);
    Result result() const;

    // Shows the dialog; nothing when cancelled.
    static std::optional<Result> ask(QWidget* parent, const QString& prompt, bool offerRemember,
                                     const QString& prefill = {}, bool remember = false);

  private:
    QLineEdit* field_ = nullptr;
    QCheckBox* remember_ = nullptr;
};

} // namespace tarnel
