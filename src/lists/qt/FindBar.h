#pragma once
#include <QToolBar>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarnel {

// The find bar under the pages: typing finds as it goes, Enter goes to the next occurrence and Shift+Enter
// to the previous one, the bar shows "current/total", and Escape closes it (the search feature then takes
// the marks away).
class FindBar : public QToolBar {
    Q_OBJECT
  public:
    explicit FindBar(QWidget* parent);

    QString text() const;
    // Shows the bar with the text, without a find of its own.
    void open(const QString& text, bool focus);
    void setCountText(const QString& text);
    bool highlightAll() const;
    void setMatchCase(bool on);

  signals:
    // The text was typed (a new find from the first occurrence).
    void edited(const QString& text);
    void stepRequested(bool backwards);
    void matchCaseToggled(bool on);
    void highlightAllToggled(bool on);
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* edit_;
    QLabel* count_;
    QCheckBox* matchCase_;
    QCheckBox* highlightAll_;
};

} // namespace tarnel
