/*
 * Builds the "external programs" options page and moves its values between the widgets, the
 * settings and the download manager's profile file. Three radio buttons pick how FTP addresses
 * open. A client path, with a browse button, counts only for the third choice. A combo box and a
 * types field show the download manager entries from the profile file. Two command lines cover the
 * address book and the HTML editor. The FTP choice, client path and command lines are bound to
 * settings through OptionsPage. `load` and `commitExtra` read and write the manager index and
 * monitored types in `managerFile_` directly, writing only what changed since the last load.
 */
#include "tools/qt/FtpProp.h"

#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "tools/DownloadHandOff.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarnel {

CFtpProp::CFtpProp(std::filesystem::path managerFile, QWidget* parent)
    : OptionsPage(parent), managerFile_(std::move(managerFile)) {
    auto* layout = new QVBoxLayout(this);
    auto* ftp = withCtrlId(new QGroupBox(QStringLiteral("FTP 地址打开选项"), this), 2000);
    auto* f = new QGridLayout(ftp);
    // The group ids 0, 1, 2 follow the order of `texts`, so id 2 (`checkedId() == 2`) is the third
    // choice, the other FTP client; `bindRadios` ties the checked id to `FtpOpenType`.
    auto* how = new QButtonGroup(this);
    const char* texts[] = {"在 Tarnel 中打开", "在桌面默认程序中打开", "在其他 FTP 客户端中打开"};
    for (int i = 0; i < 3; ++i) {
        auto* r = withCtrlId(new QRadioButton(QString::fromUtf8(texts[i]), ftp), 1279 + i);
        how->addButton(r, i);
        f->addWidget(r, i, 0, 1, 2);
    }
    bindRadios(how, SettingKey::FtpOpenType);
    // `addText` creates a line edit bound to `FtpExePath`; it is then placed in row 3 of this
    // group's grid, below the three radios.
    client_ = addText(1337, SettingKey::FtpExePath);
    client_->setObjectName(QStringLiteral("ftpClient"));
    choose_ = withCtrlId(new QPushButton(QStringLiteral("..."), ftp), 1081);
    f->addWidget(client_, 3, 0);
    f->addWidget(choose_, 3, 1);
    f->addWidget(withCtrlId(new QLabel(QStringLiteral("提示: 按住 Ctrl 键时忽略 FTP 客户端"), ftp), 2001), 4,
                 0, 1, 2);
    layout->addWidget(ftp);
    // The program's field only counts for the third choice.
    auto follow = [this, how] {
        const bool other = how->checkedId() == 2;
        client_->setEnabled(other);
        choose_->setEnabled(other);
    };
    // `follow` reads the group's checked id rather than the toggled id, so whichever of the off
    // and on signals comes last leaves both fields matching the current choice.
    connect(how, &QButtonGroup::idToggled, this, follow);
    connect(choose_, &QPushButton::clicked, this, [this] {
        // The dialog starts at the current path text; a cancelled dialog returns an empty string,
        // which leaves the field unchanged.
        const QString file = QFileDialog::getOpenFileName(this, QString(), client_->text(), QString(),
                                                          nullptr, QFileDialog::DontUseNativeDialog);
        if (!file.isEmpty())
            client_->setText(file);
    });

    auto* manager = withCtrlId(new QGroupBox(QStringLiteral("下载管理器"), this), 2002);
    auto* m = new QGridLayout(manager);
    m->addWidget(withCtrlId(new QLabel(QStringLiteral("启用下载管理器"), manager), 2003), 0, 0);
    // The combo box is left empty here; `load` fills it from the manager file each time the page
    // loads.
    manager_ = withCtrlId(new QComboBox(manager), 1216);
    manager_->setObjectName(QStringLiteral("downloadManager"));
    m->addWidget(manager_, 0, 1);
    auto* edit = withCtrlId(new QPushButton(QStringLiteral("编辑"), manager), 1328);
    m->addWidget(edit, 0, 2);
    m->addWidget(withCtrlId(new QLabel(QStringLiteral("监视文件类型:"), manager), 2004), 1, 0);
    types_ = withCtrlId(new QLineEdit(manager), 1326);
    types_->setObjectName(QStringLiteral("monitorTypes"));
    m->addWidget(types_, 1, 1, 1, 2);
    m->addWidget(withCtrlId(new QLabel(QStringLiteral("提示: 按住 Ctrl 键时忽略下载管理器"), manager), 2005),
                 2, 0, 1, 3);
    layout->addWidget(manager);

    auto* others = withCtrlId(new QGroupBox(QStringLiteral("其他程序"), this), 2006);
    auto* o = new QGridLayout(others);
    o->addWidget(withCtrlId(new QLabel(QStringLiteral("通讯簿:"), others), 2007), 0, 0);
    QLineEdit* book = addText(1338, SettingKey::AddressBookCommand);
    book->setObjectName(QStringLiteral("addressBook"));
    o->addWidget(book, 0, 1);
    o->addWidget(withCtrlId(new QLabel(QStringLiteral("HTML 编辑器:"), others), 2008), 1, 0);
    QLineEdit* editor = addText(1339, SettingKey::HtmlEditorCommand);
    editor->setObjectName(QStringLiteral("htmlEditor"));
    o->addWidget(editor, 1, 1);
    o->addWidget(
        withCtrlId(
            new QLabel(QStringLiteral("提示: 命令行中的 %1 为页面文件, 没有 %1 时文件加在最后"), others),
            2009),
        2, 0, 1, 2);
    layout->addWidget(others);
    layout->addStretch(1);
    // Opens the manager profile file with the desktop's handler for local files; edits made there
    // appear only after the next `load` rereads the file.
    connect(edit, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(managerFile_.string())));
    });
}

// The base load fills the bound widgets first; the enabled state is then set straight from the
// setting, so it is right even when loading emits no toggle signal.
void CFtpProp::load(const SettingsStore& s) {
    OptionsPage::load(s);
    const bool other = s.integer(SettingKey::FtpOpenType) == 2;
    client_->setEnabled(other);
    choose_->setEnabled(other);
    // Entry 0 is a fixed language string and entry i > 0 is `names[i-1]`, so combo index i matches
    // `commands[i-1]` in `commitExtra`; `c.index` is used directly as the combo index.
    const DownManagerConfig c = DownloadHandOff::read(*ProfileFile(managerFile_).snapshot());
    manager_->clear();
    manager_->addItem(LangString(61348));
    for (const std::string& name : c.names)
        manager_->addItem(QString::fromStdString(name));
    // The loaded index and types are kept so `commitExtra` can skip writing values the user left
    // unchanged.
    loadedIndex_ = c.index;
    manager_->setCurrentIndex(c.index);
    loadedTypes_ = QString::fromStdString(c.monitorTypes);
    types_->setText(loadedTypes_);
}

void CFtpProp::commitExtra() {
    ProfileFile file(managerFile_);
    int index = manager_->currentIndex();
    // The file is read again here rather than reusing `load`'s snapshot, so the command check sees
    // the file as it is now.
    if (index != loadedIndex_) {
        // A manager without a command line is no choice.
        const DownManagerConfig c = DownloadHandOff::read(*file.snapshot());
        // Example with two commands, the second empty: index 3 is past the end and becomes 0,
        // index 2 points at the empty command and becomes 0, and index 1 is kept.
        if (index > 0 && (index > static_cast<int>(c.commands.size()) ||
                          c.commands[static_cast<std::size_t>(index - 1)].empty()))
            index = 0;
        file.writeInt("DownManager", "ManagerIndex", index);
    }
    // The comparison uses the uppercased text: loaded "ZIP" with typed "zip" writes nothing, while
    // loaded "zip" left as it was is written back as "ZIP".
    const QString types = types_->text().toUpper();
    if (types != loadedTypes_)
        file.writeString("DownManager", "MonitorFileType", types.toStdString());
}

} // namespace tarnel
