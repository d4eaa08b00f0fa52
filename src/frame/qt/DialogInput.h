#pragma once
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarnel {

// "输入": a prompt line and one editable multi-line text, wherever the program shows or asks for a text.
// "复制所选内容(&C)" copies the selection (all of it when nothing is selected) and closes; "上级地址(&U)"
// climbs to the parent address in address mode and saves the text to a ".txt" file in text mode.
class DialogInput : public QDialog {
    Q_OBJECT
  public:
    enum class Mode { Address, Text };
    // Asks where to save a text; the suggested name comes without folder or extension. Empty: cancelled.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggestedName)>;

    static constexpr int kPromptId = 1304;
    static constexpr int kTextId = 1305;
    static constexpr int kCopyId = 1306;
    static constexpr int kUpId = 1307;

    DialogInput(const QString& prompt, const QString& text, Mode mode, QWidget* parent = nullptr);

    QString text() const;
    QPlainTextEdit* editor() const { return text_; }
    void setSaveFileChooser(SaveFileChooser chooser) { chooseFile_ = std::move(chooser); }

    // Asks for a ".txt" file (the name suggested from the text) and writes the text there; false when
    // nothing was written (cancelled, or the failure was shown).
    static bool saveTextAs(QWidget* parent, const QString& text);

    // Shows the dialog; the edited text on OK, nothing otherwise.
    static std::optional<QString> ask(QWidget* parent, const QString& prompt, const QString& text, Mode mode);

  private:
    void copySelection();
    void goUp();
    void saveText();

    Mode mode_;
    QPlainTextEdit* text_ = nullptr;
    SaveFileChooser chooseFile_;
};

} // namespace tarnel
