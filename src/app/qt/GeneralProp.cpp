/*
 * Builds the general options page: check boxes bound to settings keys, an autostart box kept
 * outside the settings file, the default-browser row and a grid of folder fields. Bound controls
 * load and apply through OptionsPage. Autostart is read from the desktop's autostart file at
 * construction and written only in commitExtra, and only when the box changed. The default-browser
 * row drives a DefaultBrowser object and shows the message it reports.
 */
#include "app/qt/GeneralProp.h"

#include "app/qt/DefaultBrowser.h"
#include "lang/StringIds.h"

#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tarnel {

GeneralProp::GeneralProp(ProfileLayout, QWidget* parent) : OptionsPage(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* common = withCtrlId(new QGroupBox(QStringLiteral("常规"), this), 2000);
    auto* commonLayout = new QVBoxLayout(common);
    struct {
        int id;
        const char* text;
        SettingKey key;
    } checks[] = {
        {1079, "禁止弹出脚本错误提示框", SettingKey::Silent},
        {1142, "允许标题栏动画图标", SettingKey::AnimateIcon},
        {1174, "禁止变更主页", SettingKey::LockHomepage},
        {1090, "禁止多个 Tarnel 进程", SettingKey::ForbidMult},
        {1175, "禁止在窗口标题栏显示网页标题", SettingKey::ForbidMainTitle},
    };
    for (const auto& c : checks)
        commonLayout->addWidget(addCheck(c.id, QString::fromUtf8(c.text), c.key));
    // Not bound to a key: its state comes from the autostart file. autostartWas_ keeps that state
    // so that commitExtra can tell whether the user changed it.
    autostart_ = new QCheckBox(QStringLiteral("Windows 启动后自动运行 Tarnel"), common);
    setCtrlId(autostart_, 1225);
    autostartWas_ = autostartEnabled();
    autostart_->setChecked(autostartWas_);
    commonLayout->addWidget(autostart_);
    addDefaultBrowserRow(commonLayout);
    layout->addWidget(common);

    auto* paths = withCtrlId(new QGroupBox(QStringLiteral("路径"), this), 2001);
    auto* grid = new QGridLayout(paths);
    // Rows without a use-default box carry 0, nullptr and SettingKey::Count; only useDefaultText
    // is tested, so the other two are never read for them.
    struct {
        int labelId; // the folder field's
        int captionId;
        const char* label;
        SettingKey key;
        int buttonId;
        int useDefaultId;
        const char* useDefaultText;
        SettingKey useDefaultKey;
    } folders[] = {
        {1063, 2002, "皮肤路径:", SettingKey::SkinPath, 1209, 0, nullptr, SettingKey::Count},
        {1109, 2003, "群组路径:", SettingKey::GroupPath, 1210, 0, nullptr, SettingKey::Count},
        {1110, 2004, "收藏夹路径:", SettingKey::FavPath, 1211, 1203, "使用 Internet Dovevezo 的收藏夹路径",
         SettingKey::UseDefaultFavPath},
        {1111, 2005, "链接栏路径:", SettingKey::LinkPath, 1212, 1205, "使用默认的链接栏路径",
         SettingKey::UseDefaultLinkPath},
    };
    int row = 0;
    for (const auto& f : folders) {
        // The caption takes captionId, while labelId goes to the edit field, as its field comment
        // says.
        auto* label = withCtrlId(new QLabel(QString::fromUtf8(f.label), paths), f.captionId);
        QLineEdit* edit = addText(f.labelId, f.key);
        auto* browse = new QPushButton(QStringLiteral("..."), paths);
        setCtrlId(browse, f.buttonId);
        browse->setMaximumWidth(32);
        connect(browse, &QPushButton::clicked, this, [this, edit] {
            // The dialog opens at the field's current text; a cancelled dialog returns empty and
            // leaves the field as it was.
            QString dir = QFileDialog::getExistingDirectory(this, QString(), edit->text());
            if (!dir.isEmpty())
                edit->setText(dir);
        });
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row, 2);
        ++row;
        if (f.useDefaultText) {
            QCheckBox* use = addCheck(f.useDefaultId, QString::fromUtf8(f.useDefaultText), f.useDefaultKey);
            // Using the default folder makes the own folder field meaningless.
            auto sync = [edit, browse](bool on) {
                edit->setEnabled(!on);
                browse->setEnabled(!on);
            };
            // The fields' enabled state follows only toggled. setChecked in load emits that signal
            // when it checks the box, so the fields start disabled when the stored flag is on.
            connect(use, &QCheckBox::toggled, this, sync);
            // The box sits on its own row under the field, spanning the field and browse columns.
            grid->addWidget(use, row++, 1, 1, 2);
        }
    }
    layout->addWidget(paths);
    layout->addStretch(1);
}

void GeneralProp::addDefaultBrowserRow(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    auto* button = new QPushButton(LangString(str::kDefaultBrowserButton), this);
    button->setObjectName(QStringLiteral("DefaultBrowserButton"));
    auto* result = new QLabel(this);
    result->setObjectName(QStringLiteral("DefaultBrowserResult"));
    result->setWordWrap(true);
    const QString why = DefaultBrowser::unavailableReason();
    if (!why.isEmpty()) {
        // Shown disabled, with the reason beside it, rather than a button that can only fail.
        button->setEnabled(false);
        result->setText(why);
    }
    auto* browser = new DefaultBrowser(this);
    connect(button, &QPushButton::clicked, this, [button, browser] {
        // Disabled while the change runs; the finished handler enables it again whatever the
        // outcome.
        button->setEnabled(false);
        browser->makeDefault();
    });
    connect(browser, &DefaultBrowser::finished, this, [button, result](bool, const QString& message) {
        button->setEnabled(true);
        result->setText(message);
    });
    row->addWidget(button);
    row->addWidget(result, 1);
    column->addLayout(row);
}

QString GeneralProp::autostartFile() {
    // The desktop's per-user autostart folder under the generic config location, for example
    // ~/.config/autostart/tarnel.desktop.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tarnel.desktop");
}

bool GeneralProp::autostartEnabled() {
    QFile f(autostartFile());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // An unreadable or missing file counts as off. So does a file whose only Exec= line is its
    // very first line, since the match needs a newline before it.
    return f.readAll().contains("\nExec=");
}

bool GeneralProp::setAutostart(bool on, const QString& program) {
    QString file = autostartFile();
    if (!on)
        return !QFile::exists(file) || QFile::remove(file);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Desktop entries quote the program path; backslash, quote, backtick and dollar are escaped.
    QString quoted = program;
    // The backslash is escaped first so that the backslashes added for the other characters are
    // not doubled. For example, a$b becomes a\$b.
    for (const char* c : {"\\", "\"", "`", "$"})
        quoted.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Tarnel\nExec=\"%1\"\n"
                                   "X-GNOME-Autostart-enabled=true\n")
                        .arg(quoted);
    return writeFileAtomic(file.toStdString(), entry.toStdString());
}

void GeneralProp::commitExtra() {
    // Compared with the state read at construction, so an unchanged box leaves the file alone.
    if (autostart_->isChecked() != autostartWas_)
        setAutostart(autostart_->isChecked(), QCoreApplication::applicationFilePath());
}

} // namespace tarnel
