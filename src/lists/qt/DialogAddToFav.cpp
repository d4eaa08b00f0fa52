/*
 * Builds the dialog with a name proposed from the page title, the address, a folder combo, six
 * download checkboxes preset from pageFlags and a combo of commands. updateState enables the
 * checkboxes only while the own-scheme box is ticked, and OK only for an acceptable name and a
 * non-blank address. choice() reads the widgets back in the same trimmed and sanitized form that
 * updateState checks.
 */
#include "lists/qt/DialogAddToFav.h"

#include "frame/qt/DialogButtons.h"
#include "lang/qt/LangUi.h"
#include "lists/DownloadChoices.h"
#include "lists/FavoritesFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

DialogAddToFav::DialogAddToFav(const std::string& title, const std::string& url,
                               const std::vector<QString>& folders, int folder, int pageFlags,
                               const std::vector<int>& commands, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DialogAddToFav"));
    setWindowTitle(QStringLiteral("添加到收藏夹"));
    name_ = withCtrlId(new QLineEdit(QString::fromStdString(favorites::ProposeName(title)), this), 1016);
    address_ = withCtrlId(new QLineEdit(QString::fromStdString(url), this), 1048);
    folder_ = withCtrlId(new QComboBox(this), 1004);
    for (const QString& f : folders)
        folder_->addItem(f);
    folder_->setCurrentIndex(folder);
    // With one folder, or none, the combo cannot be changed.
    folder_->setEnabled(folders.size() > 1);
    ownScheme_ = withCtrlId(new QCheckBox(QStringLiteral("使用特定的下载控制方案"), this), 1203);
    struct Box {
        int id;
        const char* text;
    };
    // The order here is the index order of boxes_, of the values array and of choice(): images,
    // sounds, videos, scripts, ActiveX, Java. The ids do not follow that order (1060, 1062, 1061),
    // so each box takes its id from the table, not from its index.
    constexpr Box kBoxes[] = {{1057, "显示图片"},    {1058, "播放声音"},     {1059, "播放视频"},
                              {1060, "允许 Script"}, {1062, "允许 ActiveX"}, {1061, "允许 Java"}};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i] = withCtrlId(new QCheckBox(QString::fromUtf8(kBoxes[i].text), this), kBoxes[i].id);
    // The boxes show the page's flags even while the own scheme is off; choice() reads them only
    // when it is on.
    const DownloadChoices shown = DownloadChoices::fromFlags(pageFlags);
    const bool values[] = {shown.images,  shown.sounds,  shown.videos,
                           shown.scripts, shown.activeX, shown.java};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(values[i]);
    command_ = withCtrlId(new QComboBox(this), 1017);
    // Entry 0 comes first with data 0, so choice().autoRunCmd is 0 unless the user picks a listed
    // command.
    command_->addItem(CommandName(0), 0);
    for (int id : commands)
        command_->addItem(CommandName(id), id);

    auto* buttons = makeOkCancelButtons(this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* fields = new QGridLayout;
    fields->addWidget(withCtrlId(new QLabel(QStringLiteral("名称:"), this), 2000), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(withCtrlId(new QLabel(QStringLiteral("地址:"), this), 2001), 1, 0);
    fields->addWidget(address_, 1, 1);
    fields->addWidget(withCtrlId(new QLabel(QStringLiteral("创建到:"), this), 2002), 2, 0);
    fields->addWidget(folder_, 2, 1);
    auto* scheme = new QGridLayout;
    // i / 3 gives the row and i % 3 the column, so two rows of three; index 4 (ActiveX) lands at
    // row 1, column 1.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        scheme->addWidget(boxes_[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(ownScheme_);
    layout->addLayout(scheme);
    layout->addWidget(withCtrlId(new QLabel(QStringLiteral("页面下载完成后激活并自动运行命令"), this), 2003));
    layout->addWidget(command_);
    layout->addWidget(buttons);
    connect(name_, &QLineEdit::textChanged, this, &DialogAddToFav::updateState);
    connect(address_, &QLineEdit::textChanged, this, &DialogAddToFav::updateState);
    connect(ownScheme_, &QCheckBox::toggled, this, &DialogAddToFav::updateState);
    // Run once here so the enabled states match the initial values before any signal fires.
    updateState();
    TranslateDialog(this, "DialogAddToFav");
    name_->setFocus();
    name_->selectAll();
}

void DialogAddToFav::updateState() {
    for (QCheckBox* box : boxes_)
        box->setEnabled(ownScheme_->isChecked());
    // Same trimming and sanitizing as choice(), so OK is enabled exactly when the name choice()
    // would return is acceptable.
    const std::string name = favorites::SanitizeName(name_->text().trimmed().toStdString());
    ok_->setEnabled(favorites::IsAcceptableName(name) && !address_->text().trimmed().isEmpty());
}

DialogAddToFav::Choice DialogAddToFav::choice() const {
    Choice c;
    c.name = favorites::SanitizeName(name_->text().trimmed().toStdString());
    c.url = address_->text().trimmed().toStdString();
    c.folder = folder_->currentIndex();
    // Left unticked, property keeps -1.
    if (ownScheme_->isChecked()) {
        DownloadChoices d;
        d.images = boxes_[0]->isChecked();
        d.sounds = boxes_[1]->isChecked();
        d.videos = boxes_[2]->isChecked();
        d.scripts = boxes_[3]->isChecked();
        d.activeX = boxes_[4]->isChecked();
        d.java = boxes_[5]->isChecked();
        c.property = d.toFlags();
    }
    c.autoRunCmd = command_->currentData().toInt();
    return c;
}

} // namespace tarnel
