/*
 * Implements the input dialog and its save-to-text path. The constructor lays out prompt, editor
 * and buttons, applies the language file and then puts the caller's prompt back. Copying ends the
 * dialog with reject, so ask returns nothing after a copy. The second button either rewrites the
 * text to its parent address or writes the text through the file chooser, which setSaveFileChooser
 * can replace.
 */
#include "frame/qt/DialogInput.h"

#include "base/UrlUtil.h"
#include "frame/InputText.h"
#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tarnel {

namespace {

QPushButton* withId(QPushButton* button, int id) {
    button->setProperty("ctrlId", id);
    return button;
}

// Runs a modal save dialog that starts in the home folder; an empty string means cancelled or
// nothing chosen. The default suffix adds "txt" when the user types a name without an extension.
QString chooseTextFile(QWidget* parent, const QString& suggestedName) {
    QFileDialog dialog(parent, LangString(str::kSaveAsTitle), QDir::homePath(),
                       LangFileFilter(str::kTextFileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// The suggested name is derived from the text itself; with no chooser or an empty answer nothing
// is written. QSaveFile writes to a temporary file and replaces the target only on commit, so a
// short write or a failed commit leaves an existing file as it was, and the error is shown.
bool writeText(QWidget* parent, const QString& text, const DialogInput::SaveFileChooser& choose) {
    const QString suggested = QString::fromStdString(InputText::suggestedFileName(text.toStdString()));
    const QString path = choose ? choose(parent, suggested) : QString();
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        QMessageBox::warning(parent, LangString(str::kAppTitle), file.errorString());
        return false;
    }
    return true;
}

} // namespace

DialogInput::DialogInput(const QString& prompt, const QString& text, Mode mode, QWidget* parent)
    : QDialog(parent), mode_(mode), chooseFile_(chooseTextFile) {
    setWindowTitle(LangString(str::kInputTitle));
    auto* label = new QLabel(prompt, this);
    label->setProperty("ctrlId", kPromptId);
    text_ = new QPlainTextEdit(text, this);
    text_->setProperty("ctrlId", kTextId);
    // Starts with the whole text selected, so typing replaces it and a copy takes all of it.
    text_->selectAll();
    auto* copy = withId(new QPushButton(QStringLiteral("复制所选内容(&C)"), this), kCopyId);
    auto* up = withId(new QPushButton(QStringLiteral("上级地址(&U)"), this), kUpId);
    auto* buttons = makeOkCancelButtons(this);
    connect(copy, &QPushButton::clicked, this, &DialogInput::copySelection);
    connect(up, &QPushButton::clicked, this, &DialogInput::goUp);

    auto* row = new QHBoxLayout;
    row->addWidget(copy);
    row->addWidget(up);
    row->addStretch(1);
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(text_, 1);
    layout->addLayout(row);
    resize(480, 220);
    TranslateDialog(this, "DialogInput");
    // The prompt is the caller's, whatever the language file says about control 1304.
    label->setText(prompt);
}

QString DialogInput::text() const {
    return text_->toPlainText();
}

void DialogInput::copySelection() {
    const QTextCursor cursor = text_->textCursor();
    // A selection spanning lines comes with paragraph separators; the clipboard wants line feeds.
    QString part = cursor.hasSelection()
                       ? cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                       : text();
    QGuiApplication::clipboard()->setText(part);
    // Rejects rather than accepts: the clipboard holds the result, and ask returns nothing.
    reject();
}

void DialogInput::goUp() {
    if (mode_ == Mode::Text) {
        saveText();
        return;
    }
    // Address mode climbs from the edited text, not the initial one, so each press goes one level
    // higher.
    text_->setPlainText(QString::fromStdString(GetParentUrl(text().toStdString())));
    text_->selectAll();
    text_->setFocus();
}

void DialogInput::saveText() {
    writeText(this, text(), chooseFile_);
}

bool DialogInput::saveTextAs(QWidget* parent, const QString& text) {
    return writeText(parent, text, chooseTextFile);
}

std::optional<QString> DialogInput::ask(QWidget* parent, const QString& prompt, const QString& text,
                                        Mode mode) {
    DialogInput dialog(prompt, text, mode, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

} // namespace tarnel
