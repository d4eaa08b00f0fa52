/*
 * Edits a private copy of the proxy lists: groups in the left list, the current group's entries in
 * the right tree, plus the two switches and the bypass line. Each edit changes lists_ first and
 * then rebuilds the widgets through showCategories or showEntries, which raise filling_ so that
 * change signals fired by the rebuild are not written back into the lists. Picking an entry stores
 * its address in choices_, as the server or the web template according to the group's kind.
 * serverCategory_ remembers which group the server came from, so serverBypass can answer with that
 * group's bypass; deletes and moves keep that index in step. The caller reads lists(), choices()
 * and serverBypass() after OK.
 */
#include "lists/qt/DialogProxy.h"

#include "app/qt/ProgramIcons.h"
#include "base/Ascii.h"
#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {
// Auto-default is turned off so that a focused push button does not take the Enter key from the
// dialog's own default button.
QPushButton* button(QWidget* parent, int ctrlId, const QString& text, const char* name) {
    auto* b = withCtrlId(new QPushButton(text, parent), ctrlId);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

DialogProxy::DialogProxy(ProxyLists lists, Choices choices, bool hasPage, QWidget* parent)
    : QDialog(parent), lists_(std::move(lists)), choices_(std::move(choices)) {
    setWindowTitle(QStringLiteral("设置代理"));
    auto* grid = new QGridLayout(this);

    // Groups are renamed in place with the edit key or a double-click; the itemChanged handler
    // below copies the new name into lists_.
    categories_ = withCtrlId(new QListWidget(this), 1121);
    categories_->setObjectName(QStringLiteral("categories"));
    categories_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    grid->addWidget(categories_, 0, 0);
    auto* categoryButtons = new QHBoxLayout;
    auto* addCategory = button(this, 1122, QStringLiteral("插入"), "insertCategory");
    auto* dropCategory = button(this, 1124, QStringLiteral("删除"), "deleteCategory");
    auto* categoryUp = button(this, 1033, QStringLiteral("↑"), "categoryUp");
    auto* categoryDown = button(this, 1034, QStringLiteral("↓"), "categoryDown");
    for (QPushButton* b : {addCategory, dropCategory, categoryUp, categoryDown})
        categoryButtons->addWidget(b);
    grid->addLayout(categoryButtons, 1, 0);

    entries_ = withCtrlId(new QTreeWidget(this), 1007);
    entries_->setObjectName(QStringLiteral("entries"));
    entries_->setRootIsDecorated(false);
    entries_->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("速度")});
    entries_->header()->resizeSection(0, 110);
    entries_->header()->resizeSection(1, 220);
    // Entries are renamed only with the edit key, because a double-click opens the item dialog
    // instead.
    entries_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    grid->addWidget(entries_, 0, 1);
    auto* entryButtons = new QHBoxLayout;
    auto* addEntry = button(this, 1028, QStringLiteral("插入"), "insertEntry");
    auto* dropEntry = button(this, 1029, QStringLiteral("删除"), "deleteEntry");
    auto* edit = button(this, 1110, QStringLiteral("编辑"), "editEntry");
    auto* entryUp = button(this, 1032, QStringLiteral("↑"), "entryUp");
    auto* entryDown = button(this, 1035, QStringLiteral("↓"), "entryDown");
    for (QPushButton* b : {addEntry, dropEntry, edit, entryUp, entryDown})
        entryButtons->addWidget(b);
    grid->addLayout(entryButtons, 1, 1);

    serverOn_ = withCtrlId(new QCheckBox(QStringLiteral("启用代理服务器"), this), 1006);
    serverOn_->setObjectName(QStringLiteral("serverOn"));
    serverOn_->setChecked(choices_.serverOn);
    webOn_ = withCtrlId(new QCheckBox(QStringLiteral("启用 Web 代理/翻译代理"), this), 1008);
    webOn_->setObjectName(QStringLiteral("webOn"));
    // Without a page, the web-proxy box is unchecked and disabled, so choices() then always
    // reports pageWebProxyOn as false.
    webOn_->setChecked(hasPage && choices_.pageWebProxyOn);
    webOn_->setEnabled(hasPage);
    grid->addWidget(serverOn_, 2, 0);
    grid->addWidget(webOn_, 2, 1);
    grid->addWidget(
        withCtrlId(new QLabel(QStringLiteral("以下地址不使用代理服务器(用空格分开):"), this), 1092), 3, 0, 1,
        2);
    bypass_ = withCtrlId(new QLineEdit(this), 1091);
    bypass_->setObjectName(QStringLiteral("bypass"));
    grid->addWidget(bypass_, 4, 0, 1, 2);
    grid->addWidget(
        withCtrlId(new QLabel(QStringLiteral("提示:如果您需要插入一个分隔符, 请设置名称为 --"), this), 1093),
        5, 0, 1, 2);
    grid->addWidget(makeOkCancelButtons(this), 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(categories_, &QListWidget::currentRowChanged, this, [this] { showEntries(); });
    // The handler ignores edits made during a rebuild. A name that is empty after cleaning leaves
    // the stored name unchanged, though the list keeps showing the typed text until the next
    // rebuild.
    connect(categories_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = categories_->row(item);
        const std::string name = cleanProxyText(item->text().toStdString());
        if (!filling_ && row >= 0 && !name.empty())
            lists_.categories()[static_cast<std::size_t>(row)].name = name;
    });
    connect(entries_, &QTreeWidget::currentItemChanged, this, [this] { entryPicked(); });
    connect(entries_, &QTreeWidget::itemChanged, this, &DialogProxy::renamed);
    connect(entries_, &QTreeWidget::itemDoubleClicked, this, [this] { editEntry(); });
    // textEdited fires only on user typing, not on the setText in showEntries. Only server groups
    // store a bypass; the field is disabled for the other kind.
    connect(bypass_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (ProxyCategory* c = current(); c && c->kind() == ProxyKind::Server)
            c->bypass = cleanProxyText(text.toStdString());
    });
    connect(addCategory, &QPushButton::clicked, this, &DialogProxy::insertCategory);
    connect(dropCategory, &QPushButton::clicked, this, &DialogProxy::deleteCategory);
    connect(categoryUp, &QPushButton::clicked, this, [this] { moveCategory(-1); });
    connect(categoryDown, &QPushButton::clicked, this, [this] { moveCategory(1); });
    connect(addEntry, &QPushButton::clicked, this, &DialogProxy::insertEntry);
    connect(dropEntry, &QPushButton::clicked, this, &DialogProxy::deleteEntry);
    connect(edit, &QPushButton::clicked, this, &DialogProxy::editEntry);
    connect(entryUp, &QPushButton::clicked, this, [this] { moveEntry(-1); });
    connect(entryDown, &QPushButton::clicked, this, [this] { moveEntry(1); });

    // Opens on the third group when there are at least three. With 2 groups, min(2, 1) selects row
    // 1; with none, min(2, -1) gives -1 and selects nothing.
    showCategories(std::min<int>(2, static_cast<int>(lists_.categories().size()) - 1));
    TranslateDialog(this, "DialogProxy");
    resize(640, 420);
}

// The pointer points into the category vector, so a push_back or erase on that vector invalidates
// it. Callers fetch it again after such changes.
ProxyCategory* DialogProxy::current() {
    const int row = categories_->currentRow();
    if (row < 0 || row >= static_cast<int>(lists_.categories().size()))
        return nullptr;
    return &lists_.categories()[static_cast<std::size_t>(row)];
}

// filling_ covers only the rebuild. Setting the row afterwards may emit currentRowChanged and call
// showEntries. The explicit call at the end covers the case where the row does not change, for
// example -1 before and after.
void DialogProxy::showCategories(int select) {
    filling_ = true;
    categories_->clear();
    for (const ProxyCategory& c : lists_.categories()) {
        auto* item = new QListWidgetItem(QString::fromStdString(c.name), categories_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setIcon(ProgramIcons::standard(c.kind() == ProxyKind::Server ? QStyle::SP_DriveNetIcon
                                                                           : QStyle::SP_FileLinkIcon));
    }
    filling_ = false;
    categories_->setCurrentRow(select);
    showEntries();
}

// Rebuilds the right tree for the current group and highlights each entry whose address matches
// the chosen server or web template. Speed is clamped to 0..5 and used as an offset into the
// string table from kProxySpeedFirst, so a stored 9 shows the same text as 5.
void DialogProxy::showEntries() {
    filling_ = true;
    entries_->clear();
    ProxyCategory* c = current();
    const bool server = c && c->kind() == ProxyKind::Server;
    bypass_->setEnabled(server);
    bypass_->setText(server ? QString::fromStdString(c->bypass) : QString());
    if (c) {
        const std::string& chosen = server ? choices_.server : choices_.webTemplate;
        for (const ProxyEntry& e : c->entries) {
            auto* item = new QTreeWidgetItem(
                entries_, {QString::fromStdString(e.name), QString::fromStdString(e.address),
                           LangString(str::kProxySpeedFirst + std::clamp(e.speed, 0, 5))});
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            // The match only selects the row and does not make it current, so entryPicked is not
            // triggered; filling_ is also still set here.
            if (!chosen.empty() && sameProxyAddress(e.address, chosen))
                item->setSelected(true);
        }
    }
    filling_ = false;
}

// A new current entry becomes the choice for its group's kind. Only a server pick updates
// serverCategory_, which is what serverBypass later relies on.
void DialogProxy::entryPicked() {
    ProxyCategory* c = current();
    const int row = entries_->indexOfTopLevelItem(entries_->currentItem());
    if (filling_ || !c || row < 0)
        return;
    const ProxyEntry& e = c->entries[static_cast<std::size_t>(row)];
    if (c->kind() == ProxyKind::Server) {
        choices_.server = e.address;
        serverCategory_ = categories_->currentRow();
    } else {
        choices_.webTemplate = e.address;
    }
}

// Only edits in column 0 are stored. A name that is empty after cleaning is dropped, and the
// stored name stays as it was.
void DialogProxy::renamed(QTreeWidgetItem* item, int column) {
    ProxyCategory* c = current();
    const int row = entries_->indexOfTopLevelItem(item);
    if (filling_ || !c || row < 0 || column != 0)
        return;
    const std::string name = cleanProxyText(item->text(0).toStdString());
    if (!name.empty())
        c->entries[static_cast<std::size_t>(row)].name = name;
}

// Finds a group name not yet used: the base name first, then base1, base2 and so on. For example,
// if the base name and base1 are both taken, the loop ends at base2.
void DialogProxy::insertCategory() {
    const std::string base = LangString(str::kProxyServersName).toStdString();
    std::string name = base;
    for (int n = 1;; ++n) {
        bool taken = false;
        for (const ProxyCategory& c : lists_.categories())
            taken = taken || c.name == name;
        if (!taken)
            break;
        name = base + std::to_string(n);
    }
    lists_.categories().push_back({{}, "<local>", name, 0, 0});
    // The new group is last, so it becomes the current row, and its name opens for editing
    // straight away.
    showCategories(static_cast<int>(lists_.categories().size()) - 1);
    categories_->editItem(categories_->currentItem());
}

// Asks before deleting. Removing any non-server group clears the web-template choice; removing a
// server group clears the server choice only if the server came from that group. The selection
// stays on the same index, or moves to the new last row: deleting row 3 of 4 selects row 2.
void DialogProxy::deleteCategory() {
    const int row = categories_->currentRow();
    if (row < 0 || LangMessageBox(this, str::kAskDeleteProxyCategory, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Question) != QMessageBox::Yes)
        return;
    auto& all = lists_.categories();
    if (all[static_cast<std::size_t>(row)].kind() != ProxyKind::Server)
        choices_.webTemplate.clear();
    else if (row == serverCategory_)
        choices_.server.clear();
    all.erase(all.begin() + row);
    // Groups after the removed one move up by one, so the remembered server group index follows
    // its group.
    if (serverCategory_ > row)
        --serverCategory_;
    showCategories(all.empty() ? -1 : std::min(row, static_cast<int>(all.size()) - 1));
}

// Swaps the current group with its neighbour. serverCategory_ follows whichever of the two groups
// it pointed to, so serverBypass still finds the right one.
void DialogProxy::moveCategory(int step) {
    const int row = categories_->currentRow();
    const int to = row + step;
    auto& all = lists_.categories();
    if (row < 0 || to < 0 || to >= static_cast<int>(all.size()))
        return;
    std::swap(all[static_cast<std::size_t>(row)], all[static_cast<std::size_t>(to)]);
    if (serverCategory_ == row)
        serverCategory_ = to;
    else if (serverCategory_ == to)
        serverCategory_ = row;
    showCategories(to);
}

// Runs a modal editor on a copy of the fields. The entry is written only on OK, with name and
// address cleaned and the speed index 0..5 stored as it is.
bool DialogProxy::askEntry(ProxyEntry& entry) {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("代理项目"));
    auto* form = new QFormLayout(&dialog);
    auto* name = withCtrlId(new QLineEdit(QString::fromStdString(entry.name), &dialog), 1016);
    name->setObjectName(QStringLiteral("name"));
    auto* address = withCtrlId(new QLineEdit(QString::fromStdString(entry.address), &dialog), 1112);
    address->setObjectName(QStringLiteral("address"));
    auto* speed = withCtrlId(new QComboBox(&dialog), 1113);
    speed->setObjectName(QStringLiteral("speed"));
    speed->addItems({QStringLiteral("Invalid"), QStringLiteral("Slower"), QStringLiteral("Slow"),
                     QStringLiteral("Normal"), QStringLiteral("Fast"), QStringLiteral("Faster")});
    speed->setCurrentIndex(std::clamp(entry.speed, 0, 5));
    form->addRow(withCtrlId(new QLabel(QStringLiteral("代理名称:"), &dialog), 1429), name);
    form->addRow(withCtrlId(new QLabel(QStringLiteral("代理地址:"), &dialog), 1430), address);
    form->addRow(withCtrlId(new QLabel(QStringLiteral("代理速度:"), &dialog), 1431), speed);
    auto* buttons = makeOkCancelButtons(&dialog);
    form->addRow(buttons);
    // Empty fields keep the dialog open with the reason.
    disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (cleanProxyText(name->text().toStdString()).empty())
            LangMessageBox(&dialog, str::kNameEmpty, QMessageBox::Ok, QMessageBox::Warning);
        else if (cleanProxyText(address->text().toStdString()).empty())
            LangMessageBox(&dialog, str::kAddressEmpty, QMessageBox::Ok, QMessageBox::Warning);
        else
            dialog.accept();
    });
    TranslateDialog(&dialog, "DialogProxyInfo");
    if (dialog.exec() != QDialog::Accepted)
        return false;
    entry.address = cleanProxyText(address->text().toStdString());
    entry.name = cleanProxyText(name->text().toStdString());
    entry.speed = speed->currentIndex();
    return true;
}

void DialogProxy::insertEntry() {
    ProxyCategory* c = current();
    if (!c)
        return;
    ProxyEntry e;
    e.address = "http://";
    if (!askEntry(e))
        return;
    const int row = entries_->indexOfTopLevelItem(entries_->currentItem());
    // Uses the row computed above, before the rebuild, so the insert position always refers to the
    // list as the user saw it.
    const auto at = row < 0 ? c->entries.end() : c->entries.begin() + row + 1;
    c->entries.insert(at, e);
    showEntries();
}

// Edits in place whether or not the item dialog is cancelled. The rebuild clears the current item,
// so the same row is made current again afterwards.
void DialogProxy::editEntry() {
    ProxyCategory* c = current();
    const int row = entries_->indexOfTopLevelItem(entries_->currentItem());
    if (!c || row < 0)
        return;
    askEntry(c->entries[static_cast<std::size_t>(row)]);
    showEntries();
    entries_->setCurrentItem(entries_->topLevelItem(row));
}

// After the erase, the choice for the group's kind becomes the address of the entry that moved
// into the deleted row, or empty when the last row went. For example, deleting row 1 of 3 chooses
// the former row 2.
void DialogProxy::deleteEntry() {
    ProxyCategory* c = current();
    const int row = entries_->indexOfTopLevelItem(entries_->currentItem());
    if (!c || row < 0)
        return;
    c->entries.erase(c->entries.begin() + row);
    std::string& chosen = c->kind() == ProxyKind::Server ? choices_.server : choices_.webTemplate;
    chosen =
        row < static_cast<int>(c->entries.size()) ? c->entries[static_cast<std::size_t>(row)].address : "";
    showEntries();
    if (row < entries_->topLevelItemCount())
        entries_->setCurrentItem(entries_->topLevelItem(row));
}

// Swaps the entry with its neighbour, rebuilds, and keeps the moved entry current at its new row.
void DialogProxy::moveEntry(int step) {
    ProxyCategory* c = current();
    const int row = entries_->indexOfTopLevelItem(entries_->currentItem());
    const int to = row + step;
    if (!c || row < 0 || to < 0 || to >= static_cast<int>(c->entries.size()))
        return;
    std::swap(c->entries[static_cast<std::size_t>(row)], c->entries[static_cast<std::size_t>(to)]);
    showEntries();
    entries_->setCurrentItem(entries_->topLevelItem(to));
}

// Reads both check boxes at call time. The server address is trimmed of ASCII whitespace, and the
// web template is cleaned the same way as edited text.
DialogProxy::Choices DialogProxy::choices() const {
    Choices out = choices_;
    out.serverOn = serverOn_->isChecked();
    out.pageWebProxyOn = webOn_->isChecked();
    out.server = ascii::trim(out.server);
    out.webTemplate = cleanProxyText(out.webTemplate);
    return out;
}

// Uses the bypass of the group the server was picked from, while that index still names a server
// group. Otherwise it falls back to the first server group, and then to "<local>".
std::string DialogProxy::serverBypass() const {
    const auto& all = lists_.categories();
    if (serverCategory_ >= 0 && serverCategory_ < static_cast<int>(all.size()) &&
        all[static_cast<std::size_t>(serverCategory_)].kind() == ProxyKind::Server)
        return all[static_cast<std::size_t>(serverCategory_)].bypass;
    if (const ProxyCategory* c = lists_.first(ProxyKind::Server))
        return c->bypass;
    return "<local>";
}

} // namespace tarnel
