/*
 * Edits one group member. The constructor tags each control with a "ctrlId" property and shows the
 * member's name, address and open flag. Six download boxes show the member's own flags, or the
 * program defaults when its flags are -1, and they are enabled only while "own scheme" is ticked.
 * updateState runs on every edit to the name, the address or that tick, and enables OK only when
 * the entry could be saved. entry() reads the controls back, and edit() runs the dialog modally
 * and returns nothing on Cancel.
 */
#include "lists/qt/DialogGroupUrl.h"

#include "frame/qt/DialogButtons.h"
#include "lang/qt/LangUi.h"
#include "lists/DownloadChoices.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// Sets the "ctrlId" property and returns the same pointer, so a new widget can be tagged where it
// is created.
template <class W> W* withId(W* widget, int id) {
    widget->setProperty("ctrlId", id);
    return widget;
}

} // namespace

DialogGroupUrl::DialogGroupUrl(const GroupEntry& entry, bool nameRequired, int defaultFlags, QWidget* parent)
    : QDialog(parent), nameRequired_(nameRequired) {
    setWindowTitle(QStringLiteral("群组子项"));
    name_ = withId(new QLineEdit(QString::fromStdString(entry.name), this), 1016);
    address_ = withId(new QPlainTextEdit(QString::fromStdString(entry.url), this), 1048);
    // Without this, Tab would insert a tab character into the address instead of moving to the
    // next control.
    address_->setTabChangesFocus(true);
    // Limits the box to four text lines plus 12 pixels; with 16-pixel line spacing that is 76
    // pixels.
    address_->setMaximumHeight(address_->fontMetrics().lineSpacing() * 4 + 12);
    open_ = withId(new QCheckBox(QStringLiteral("打开所属群组时打开该子项"), this), 1222);
    open_->setChecked(entry.openWithGroup);
    ownScheme_ = withId(new QCheckBox(QStringLiteral("使用特定的下载控制方案"), this), 1203);
    // A flags value of -1 means the member has no scheme of its own.
    ownScheme_->setChecked(entry.downloadFlags != -1);

    struct Box {
        int id;
        const char* text;
    };
    // The positions here, not the ids, must follow the same order as values[] below and the
    // indexes read in entry().
    constexpr Box kBoxes[] = {{1057, "显示图片"},    {1058, "播放声音"},     {1059, "播放视频"},
                              {1060, "允许 Script"}, {1062, "允许 ActiveX"}, {1061, "允许 Java"}};
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i] = withId(new QCheckBox(QString::fromUtf8(kBoxes[i].text), this), kBoxes[i].id);
    // With no scheme of its own, the disabled boxes show the defaults, so ticking "own scheme"
    // starts from the program's current settings.
    const DownloadChoices shown =
        DownloadChoices::fromFlags(entry.downloadFlags == -1 ? defaultFlags : entry.downloadFlags);
    const bool values[] = {shown.images,  shown.sounds,  shown.videos,
                           shown.scripts, shown.activeX, shown.java};
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(values[i]);

    auto* buttons = makeOkCancelButtons(this);
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto* fields = new QGridLayout;
    fields->addWidget(withId(new QLabel(QStringLiteral("名称:"), this), 2000), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(withId(new QLabel(QStringLiteral("地址:"), this), 2001), 1, 0, Qt::AlignTop);
    fields->addWidget(address_, 1, 1);
    auto* scheme = new QGridLayout;
    for (size_t i = 0; i < boxes_.size(); ++i)
        scheme->addWidget(boxes_[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(open_);
    layout->addWidget(ownScheme_);
    layout->addLayout(scheme);
    layout->addWidget(buttons);

    connect(name_, &QLineEdit::textChanged, this, &DialogGroupUrl::updateState);
    connect(address_, &QPlainTextEdit::textChanged, this, &DialogGroupUrl::updateState);
    connect(ownScheme_, &QCheckBox::toggled, this, &DialogGroupUrl::updateState);
    // The signals fire only on later changes, so this call sets the starting enabled states.
    updateState();
    TranslateDialog(this, "DialogGroupUrl");
}

// Only leading whitespace is removed; trailing blanks stay, and an address of only blanks becomes
// empty.
QString DialogGroupUrl::trimmedAddress() const {
    QString text = address_->toPlainText();
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

void DialogGroupUrl::updateState() {
    for (QCheckBox* box : boxes_)
        box->setEnabled(ownScheme_->isChecked());
    // The name is tested without trimming, so a name of only spaces counts as given when one is
    // required.
    const bool ready = !trimmedAddress().isEmpty() && (!nameRequired_ || !name_->text().isEmpty());
    ok_->setEnabled(ready);
}

GroupEntry DialogGroupUrl::entry() const {
    GroupEntry e;
    e.name = name_->text().toStdString();
    e.url = trimmedAddress().toStdString();
    e.openWithGroup = open_->isChecked();
    // The boxes are read only while "own scheme" is ticked. Otherwise downloadFlags keeps the
    // value a default-built GroupEntry has.
    if (ownScheme_->isChecked()) {
        DownloadChoices c;
        c.images = boxes_[0]->isChecked();
        c.sounds = boxes_[1]->isChecked();
        c.videos = boxes_[2]->isChecked();
        c.scripts = boxes_[3]->isChecked();
        c.activeX = boxes_[4]->isChecked();
        c.java = boxes_[5]->isChecked();
        e.downloadFlags = c.toFlags();
    }
    return e;
}

// The dialog lives on the stack, so entry() is read before it is destroyed on return.
std::optional<GroupEntry> DialogGroupUrl::edit(QWidget* parent, const GroupEntry& entry, bool nameRequired,
                                               int defaultFlags) {
    DialogGroupUrl dlg(entry, nameRequired, defaultFlags, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.entry();
}

} // namespace tarnel
