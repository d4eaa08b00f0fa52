/*
 * Runs the dialog for saving a page into a category folder below sortedDir: a file name, a list of
 * the folders found there, and buttons to make, rename, open or date a folder. Every way of
 * choosing goes through confirm, which stores the category and accepts; "自动保存" confirms with an
 * empty category. The list is read from disk, sorted, capped and reselected by fillFolders after
 * each change. Names typed for files and folders are cleaned by PageSaveRules::categoryName when
 * read.
 */
#include "tools/qt/DialogSortSave.h"

#include "frame/qt/DialogButtons.h"
#include "lang/qt/LangUi.h"
#include "tools/PageSaveRules.h"

#include <QCheckBox>
#include <QDate>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

namespace tarnel {

namespace {
// At most this many folders are listed; those past it in sorted order are left out.
constexpr int kMaxFolders = 511;

// Cleans a typed name the same way for file names and folder names.
QString cleaned(const QString& text) {
    return QString::fromStdString(PageSaveRules::categoryName(text.toStdString()));
}
} // namespace

DialogSortSave::DialogSortSave(const std::filesystem::path& sortedDir, const QString& remembered,
                               const Names& names, bool nameByTitle, bool showDialog, QWidget* parent)
    : QDialog(parent), sortedDir_(sortedDir), names_(names) {
    setWindowTitle(QStringLiteral("自动分类保存"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(withCtrlId(new QLabel(QStringLiteral("文件名:"), this), 2000));
    // The starting text is the name part picked by nameByTitle followed by the extension.
    name_ = withCtrlId(new QLineEdit((nameByTitle ? names.byTitle : names.byAddress) + names.extension, this), 1456);
    name_->setObjectName(QStringLiteral("fileName"));
    layout->addWidget(name_);
    byTitle_ = withCtrlId(new QCheckBox(QStringLiteral("按页面标题命名"), this), 1203);
    byTitle_->setObjectName(QStringLiteral("nameByTitle"));
    byTitle_->setChecked(nameByTitle);
    layout->addWidget(byTitle_);
    // Switching keeps the extension the user may have typed.
    connect(byTitle_, &QCheckBox::toggled, this, [this](bool on) {
        const QString text = name_->text();
        // Keeps the typed extension when switching: "page.htm" has its dot at 4, so ".htm" stays;
        // "page" with no dot, or ".htm" with the dot at 0, takes the default extension instead.
        const int dot = text.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 ? text.mid(dot) : names_.extension;
        name_->setText((on ? names_.byTitle : names_.byAddress) + extension);
    });
    layout->addWidget(withCtrlId(new QLabel(QStringLiteral("选择目录:"), this), 2001));

    auto* middle = new QHBoxLayout;
    folders_ = withCtrlId(new QListWidget(this), 1040);
    folders_->setObjectName(QStringLiteral("folders"));
    folders_->setContextMenuPolicy(Qt::CustomContextMenu);
    middle->addWidget(folders_, 1);
    auto* side = new QVBoxLayout;
    // Each entry pairs a control id, label and object name with the member run on a click, so the
    // four buttons are built in one loop.
    struct Button {
        int id;
        const char* text;
        const char* name;
        void (DialogSortSave::*run)();
    } buttons[] = {{1047, "新建(&N)...", "newFolder", &DialogSortSave::newFolder},
                   {1346, "重命名(&R)...", "renameFolder", &DialogSortSave::renameFolder},
                   {1222, "打开(&O)", "openFolder", &DialogSortSave::openFolder},
                   {1223, "按日期分类(&D)", "dateFolder", &DialogSortSave::dateFolder}};
    for (const Button& b : buttons) {
        auto* button = withCtrlId(new QPushButton(QString::fromUtf8(b.text), this), b.id);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.run);
        side->addWidget(button);
    }
    auto* plain = withCtrlId(new QPushButton(QStringLiteral("自动保存(&A)"), this), 1343);
    plain->setObjectName(QStringLiteral("plainSave"));
    plain->setAutoDefault(false);
    // An empty category confirms the save into the save folder itself.
    connect(plain, &QPushButton::clicked, this, [this] { confirm({}); });
    side->addWidget(plain);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    show_ = withCtrlId(new QCheckBox(QStringLiteral("显示自动分类保存对话框"), this), 1180);
    show_->setObjectName(QStringLiteral("showDialog"));
    show_->setChecked(showDialog);
    bottom->addWidget(show_);
    bottom->addStretch(1);
    auto* okCancel = makeOkCancelButtons(this);
    // The usual accept is replaced: OK only confirms when a folder is selected, and otherwise the
    // dialog stays open.
    disconnect(okCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(okCancel, &QDialogButtonBox::accepted, this, [this] {
        if (QListWidgetItem* item = folders_->currentItem())
            confirm(item->text());
    });
    bottom->addWidget(okCancel);
    layout->addLayout(bottom);

    connect(folders_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { confirm(item->text()); });
    // A right-click on a folder confirms it at once; on empty space it does nothing.
    connect(folders_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QListWidgetItem* item = folders_->itemAt(at))
            confirm(item->text());
    });

    // Makes the sorted folder so the list and new folders have a parent; errors are dropped, and
    // an unreadable folder just lists nothing.
    std::error_code ec;
    std::filesystem::create_directories(sortedDir_, ec);
    fillFolders(remembered);
    resize(460, 360);
    TranslateDialog(this, "DialogSortSave");
}

QString DialogSortSave::fileName() const {
    return cleaned(name_->text());
}

bool DialogSortSave::nameByTitle() const {
    return byTitle_->isChecked();
}

bool DialogSortSave::showDialog() const {
    return show_->isChecked();
}

void DialogSortSave::fillFolders(const QString& select) {
    folders_->clear();
    QStringList names;
    std::error_code ec;
    // Stops at the first listing error; an entry whose type cannot be read counts as not a folder.
    for (std::filesystem::directory_iterator it(sortedDir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError))
            names << QString::fromStdString(it->path().filename().string());
    }
    // The file system lists in no useful order.
    names.sort(Qt::CaseInsensitive);
    // Sorting before the cap keeps the first folders in case-insensitive order.
    for (const QString& name : names.mid(0, kMaxFolders))
        folders_->addItem(name);
    // With no matching folder, or an empty name, nothing is selected.
    if (QListWidgetItem* item = findFolder(select))
        folders_->setCurrentItem(item);
}

// Matches case-insensitively, so "News" finds "news"; an empty name never matches.
QListWidgetItem* DialogSortSave::findFolder(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    for (int i = 0; i < folders_->count(); ++i)
        if (folders_->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return folders_->item(i);
    return nullptr;
}

// Returns the cleaned name, or empty when the prompt is cancelled or cleaning leaves nothing;
// callers treat empty as "do nothing".
QString DialogSortSave::askName(const QString& start) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, windowTitle(), LangString(61363), QLineEdit::Normal, start, &ok);
    return ok ? cleaned(text) : QString();
}

void DialogSortSave::newFolder() {
    const QString name = askName({});
    if (name.isEmpty())
        return;
    // An existing folder, in any letter case, is not made again; either way the selection moves to
    // it.
    if (!findFolder(name)) {
        std::error_code ec;
        std::filesystem::create_directories(sortedDir_ / name.toStdString(), ec);
        fillFolders(name);
    }
    folders_->setCurrentItem(findFolder(name));
}

void DialogSortSave::renameFolder() {
    QListWidgetItem* item = folders_->currentItem();
    if (!item)
        return;
    const QString name = askName(item->text());
    // Unchanged names are ignored; the comparison here is case-sensitive.
    if (name.isEmpty() || name == item->text())
        return;
    std::error_code ec;
    const std::filesystem::path to = sortedDir_ / name.toStdString();
    // A rename never merges into or replaces another category.
    if (std::filesystem::exists(to, ec))
        return;
    // On a failed rename the list is refilled with the old name selected.
    std::filesystem::rename(sortedDir_ / item->text().toStdString(), to, ec);
    fillFolders(ec ? item->text() : name);
}

// With no folder selected, the sorted folder itself is opened.
void DialogSortSave::openFolder() {
    const QListWidgetItem* item = folders_->currentItem();
    const std::filesystem::path folder = item ? sortedDir_ / item->text().toStdString() : sortedDir_;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

// Makes today's date category if it is missing and confirms it at once, without OK.
void DialogSortSave::dateFolder() {
    const QDate today = QDate::currentDate();
    const QString name = QString::fromStdString(PageSaveRules::dateCategory(today.year(), today.month(), today.day()));
    if (!findFolder(name)) {
        std::error_code ec;
        std::filesystem::create_directories(sortedDir_ / name.toStdString(), ec);
        fillFolders(name);
    }
    confirm(name);
}

// The category is only set here, just before accepting, so category() is read after exec returns.
void DialogSortSave::confirm(const QString& category) {
    category_ = category;
    accept();
}

} // namespace tarnel
