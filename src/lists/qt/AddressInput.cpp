#include "lists/qt/AddressInput.h"

#include "app/qt/TarnelApp.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"

#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStringListModel>
#include <QUrl>

namespace tarnel {

AddressInput::AddressInput(FrameServices& frame)
    : QObject(frame.addressBar()), app_(frame.app()), box_(frame.addressBar()),
      dialogParent_(&frame.window()) {
    connect(this, &AddressInput::openRequested, this,
            [&frame](const QString& url, bool newWindow) { frame.openAddress(url, newWindow); });
    auto* completer = new QCompleter(this);
    completer->setModel(new QStringListModel(completer));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    box_->setCompleter(completer);
    connect(box_->lineEdit(), &QLineEdit::returnPressed, this, &AddressInput::go);
}

void AddressInput::exitStep(ExitStep step) {
    if (step == ExitStep::SaveLists)
        save();
}

void AddressInput::load() {
    aliases_.load(app_.settingsFile());
    history_.load(app_.registry());
    affixes_ = CompletionAffixes::load(app_.settingsFile());
    engines_.clear();
    firstEngine_.clear();
    bool haveTicked = false;
    ProfileFile engines(app_.layout().userDir / "SearchEngine.ini");
    for (int n = 0;; ++n) {
        std::string name = engines.readString("SearchEngine", "N" + std::to_string(n));
        if (name.empty())
            break;
        std::string templates = engines.readString("SearchEngine", "S" + std::to_string(n));
        std::string first = templates.substr(0, templates.find('|'));
        if (name == "--" || first.empty())
            continue;
        engines_.push_back({name, first});
        // Plain words go to the first ticked engine, else to the first engine of the list.
        if (!haveTicked && engines.readInt("SearchEngine", "C" + std::to_string(n), 0)) {
            firstEngine_ = first;
            haveTicked = true;
        } else if (firstEngine_.empty()) {
            firstEngine_ = first;
        }
    }
    refreshList();
}

void AddressInput::save() {
    history_.save(app_.registry());
}

void AddressInput::refreshList() {
    QStringList items;
    for (const std::string& e : history_.entries())
        items << QString::fromStdString(e);
    QString text = box_->currentText();
    box_->blockSignals(true);
    box_->clear();
    box_->addItems(items);
    box_->setEditText(text);
    box_->blockSignals(false);
    if (auto* model = qobject_cast<QStringListModel*>(box_->completer()->model()))
        model->setStringList(items);
}

GoContext AddressInput::context() const {
    GoContext c;
    c.aliases = &aliases_;
    c.useAlias = app_.settings().flag(SettingKey::UseAlias);
    c.engines = engines_;
    c.affixes = affixes_;
    c.outside.openFolderOut = app_.settings().flag(SettingKey::OpenFolderOut);
    c.outside.programFolder = app_.layout().root.string() + "/";
    c.env = [](std::string_view name) -> std::optional<std::string> {
        QByteArray v = qgetenv(std::string(name).c_str());
        if (v.isNull())
            return std::nullopt;
        return v.toStdString();
    };
    return c;
}

void AddressInput::go() {
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    GoKeys keys{(mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0,
                (mods & Qt::AltModifier) != 0};
    GoAction a = DecideGo(box_->currentText().toStdString(), keys, context());
    if (!a.historyText.empty()) {
        history_.add(a.historyText);
        refreshList();
    }
    std::string url = a.url;
    switch (a.kind) {
    case GoActionKind::Nothing:
        return;
    case GoActionKind::Outside:
        runOutside(a.outside);
        return;
    case GoActionKind::Search:
        // The search bar is not there yet: the first chosen engine searches.
        if (firstEngine_.empty())
            return;
        url = SubstituteKeyword(firstEngine_, a.url);
        break;
    default:
        break;
    }
    bool newWindow = a.newWindow || app_.settings().flag(SettingKey::AddressInNewWindow);
    emit openRequested(QString::fromStdString(url), newWindow);
}

void AddressInput::runOutside(const OutsideDecision& d) {
    switch (d.kind) {
    case OutsideKind::ShellOpen:
        if (d.needsConfirmation &&
            QMessageBox::question(
                dialogParent_, QStringLiteral("Tarnel"),
                LangString(str::kAskOpenWithSystem).arg(QString::fromStdString(d.target))) !=
                QMessageBox::Yes)
            return;
        QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(d.target)));
        return;
    case OutsideKind::RunProgram: {
        if (d.argv.empty())
            return;
        if (QMessageBox::question(dialogParent_, QStringLiteral("Tarnel"),
                                  LangString(str::kAskRunProgram).arg(QString::fromStdString(d.argv[0]))) !=
            QMessageBox::Yes)
            return;
        QStringList args;
        for (size_t i = 1; i < d.argv.size(); ++i)
            args << QString::fromStdString(d.argv[i]);
        if (!QProcess::startDetached(QString::fromStdString(d.argv[0]), args))
            QMessageBox::warning(dialogParent_, QStringLiteral("Tarnel"), LangString(str::kRunToolFailed));
        return;
    }
    case OutsideKind::Refused:
        QMessageBox::warning(dialogParent_, QStringLiteral("Tarnel"), LangString(str::kInvalidAddress));
        return;
    case OutsideKind::DownloadManager:
    case OutsideKind::FtpProgram:
    case OutsideKind::None:
        // No download manager or FTP program is configured yet.
        return;
    }
}

} // namespace tarnel
