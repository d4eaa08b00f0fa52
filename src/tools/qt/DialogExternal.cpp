/*
 * A dialog that edits tools_, its own copy of the tool list, through a tree whose top-level row i
 * stands for tools_[i] and a set of fields below it. Choosing a row fills the fields. insert
 * appends the fields as a new tool and update overwrites the selected one, while remove and move
 * change tools_ and the tree together to keep them in the same order. The check box in a row's
 * first column is that tool's run flag and follows the run box both ways. accept writes the fields
 * to the selected row and reads the check boxes back before closing, so tools() then holds the
 * confirmed list.
 */
#include "tools/qt/DialogExternal.h"

#include "frame/qt/DialogButtons.h"
#include "lang/qt/LangUi.h"
#include "tools/PluginFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& q) {
    return q.toStdString();
}
// Makes a named button with its control id. autoDefault is off so that none of these buttons takes
// Enter.
QPushButton* button(const char* text, int id, QWidget* parent, const char* name) {
    auto* b = withCtrlId(new QPushButton(QString::fromUtf8(text), parent), id);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

DialogExternal::DialogExternal(std::vector<ExternalTool> tools, QWidget* parent)
    : QDialog(parent), tools_(std::move(tools)) {
    setWindowTitle(QStringLiteral("设置扩展工具栏"));
    setObjectName(QStringLiteral("DialogExternal"));
    auto* layout = new QVBoxLayout(this);

    list_ = withCtrlId(new QTreeWidget(this), 1012);
    list_->setObjectName(QStringLiteral("tools"));
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({LangString(61295), LangString(61228)});
    list_->header()->resizeSection(0, 150);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells can be edited in place with the edit key or a click on a selected row; the itemChanged
    // handler below takes such edits.
    list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    list_->setMinimumSize(480, 200);
    layout->addWidget(list_);

    auto* fields = new QGridLayout;
    auto addField = [&](int row, const char* label, int labelId, int id, const char* name, QLineEdit*& edit) {
        fields->addWidget(withCtrlId(new QLabel(QString::fromUtf8(label), this), labelId), row, 0);
        edit = withCtrlId(new QLineEdit(this), id);
        edit->setObjectName(QString::fromLatin1(name));
        fields->addWidget(edit, row, 1);
    };
    addField(0, "名称:", 2000, 1016, "name", name_);
    addField(1, "命令:", 2001, 1017, "command", command_);
    addField(2, "参数:", 2002, 1019, "parameters", parameters_);
    addField(3, "路径:", 2003, 1020, "folder", folder_);
    QPushButton* chooseFile = button("...", 1018, this, "chooseFile");
    QPushButton* chooseFolder = button("...", 1021, this, "chooseFolder");
    fields->addWidget(chooseFile, 1, 2);
    fields->addWidget(chooseFolder, 3, 2);
    layout->addLayout(fields);

    auto* checks = new QHBoxLayout;
    run_ = withCtrlId(new QCheckBox(QStringLiteral("自动运行(插件)"), this), 1225);
    run_->setObjectName(QStringLiteral("run"));
    autoStart_ = withCtrlId(new QCheckBox(QStringLiteral("自动启动(工具)"), this), 1087);
    autoStart_->setObjectName(QStringLiteral("autoStart"));
    autoClose_ = withCtrlId(new QCheckBox(QStringLiteral("自动关闭(工具)"), this), 1125);
    autoClose_->setObjectName(QStringLiteral("autoClose"));
    checks->addWidget(run_);
    checks->addWidget(autoStart_);
    checks->addWidget(autoClose_);
    layout->addLayout(checks);

    auto* buttons = new QHBoxLayout;
    QPushButton* import = button("导入插件(&P)...", 1312, this, "import");
    QPushButton* insertButton = button("插入(&I)", 1013, this, "insert");
    QPushButton* updateButton = button("更新(&U)", 1014, this, "update");
    QPushButton* removeButton = button("删除(&D)", 1015, this, "remove");
    QPushButton* clearButton = button("清空(&C)", 1044, this, "clear");
    QPushButton* up = button("↑", 1032, this, "up");
    QPushButton* down = button("↓", 2004, this, "down");
    for (QPushButton* b : {import, insertButton, updateButton, removeButton, clearButton, up, down})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    layout->addWidget(
        withCtrlId(new QLabel(QStringLiteral("提示: 1. 脚本插件无法随 Tarnel 自动启动/关闭.\n"
                                             "          2. 您可以选择脚本路径来一次导入所有脚本插件.\n"
                                             "          3. 如果您需要插入一个分隔符, 请设置名称为 --"),
                              this),
                   1356));
    layout->addWidget(makeOkCancelButtons(this));

    for (const ExternalTool& t : tools_)
        addRow(t);

    // When the current row changes, the fields take that tool's values. When no row is current
    // (row is -1), the fields keep what they hold.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = selectedRow();
        if (row >= 0)
            fillFields(tools_[static_cast<std::size_t>(row)]);
    });
    // Opens a row's command as an address, with quotes removed and the rest trimmed. A command
    // stored as "/opt/tool/run" with its quotes is passed as /opt/tool/run. Nothing happens when
    // no opener is set or the command is empty.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int row = list_->indexOfTopLevelItem(item);
        if (row < 0 || !opener_)
            return;
        QString command = QString::fromStdString(tools_[static_cast<std::size_t>(row)].command);
        command.remove(QLatin1Char('"'));
        if (!command.trimmed().isEmpty())
            opener_(command.trimmed());
    });
    // Runs when the user edits a cell or toggles a row's check box; setRow blocks this signal for
    // changes made in code. Only column 0 is taken: its trimmed text becomes the name and its
    // check state becomes the run flag. The fields follow when the row is the selected one.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int row = list_->indexOfTopLevelItem(item);
        if (row < 0)
            return;
        ExternalTool& t = tools_[static_cast<std::size_t>(row)];
        if (column == 0) {
            t.name = s(item->text(0).trimmed());
            t.run = item->checkState(0) == Qt::Checked;
            if (row == selectedRow()) {
                run_->setChecked(t.run);
                name_->setText(q(t.name));
            }
        }
    });
    // The box follows the selected row's check box, and changes it.
    connect(run_, &QCheckBox::clicked, this, [this](bool on) {
        if (QTreeWidgetItem* item = list_->currentItem())
            item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(chooseFile, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("plugin.ini (*.ini);;* (*)"),
                                                          nullptr, QFileDialog::DontUseNativeDialog);
        if (!file.isEmpty())
            fillFromFile(file);
    });
    connect(chooseFolder, &QPushButton::clicked, this, [this] {
        QString folder = QFileDialog::getExistingDirectory(
            this, LangString(109), QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (folder.isEmpty())
            return;
        // The folder gets a trailing slash, so /home/u/tools becomes /home/u/tools/.
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        folder_->setText(folder);
    });
    connect(import, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, LangString(109), QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (!folder.isEmpty())
            importPlugins(folder);
    });
    connect(insertButton, &QPushButton::clicked, this, [this] { insert(); });
    connect(updateButton, &QPushButton::clicked, this, [this] { update(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { clearFields(); });
    connect(up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { move(1); });
    TranslateDialog(this, "DialogExternal");
}

// Returns -1 when no item is current, which every caller checks before indexing tools_.
int DialogExternal::selectedRow() const {
    return list_->indexOfTopLevelItem(list_->currentItem());
}

// Writes a tool into a row with the tree's signals blocked, so the itemChanged handler does not
// copy a half-written row back into tools_. New and rewritten rows alike are made checkable and
// editable here.
void DialogExternal::setRow(QTreeWidgetItem* item, const ExternalTool& tool) {
    const QSignalBlocker quiet(list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    item->setText(0, q(tool.name));
    item->setText(1, q(tool.command));
    item->setCheckState(0, tool.run ? Qt::Checked : Qt::Unchecked);
}

// A new item is appended as the last top-level row. Callers therefore add the tool to the end of
// tools_ so that the indexes stay matched.
void DialogExternal::addRow(const ExternalTool& tool) {
    auto* item = new QTreeWidgetItem(list_);
    setRow(item, tool);
}

// Builds a tool from the trimmed field texts and the three boxes. An empty name falls back to the
// command, so a tool with only a command gets that command text, quotes included, as its name.
ExternalTool DialogExternal::fromFields() const {
    ExternalTool t;
    t.name = s(name_->text().trimmed());
    t.command = s(command_->text().trimmed());
    t.parameters = s(parameters_->text().trimmed());
    t.folder = s(folder_->text().trimmed());
    t.run = run_->isChecked();
    t.autoStart = autoStart_->isChecked();
    t.autoClose = autoClose_->isChecked();
    if (t.name.empty())
        t.name = t.command;
    return t;
}

void DialogExternal::fillFields(const ExternalTool& t) {
    name_->setText(q(t.name));
    command_->setText(q(t.command));
    parameters_->setText(q(t.parameters));
    folder_->setText(q(t.folder));
    run_->setChecked(t.run);
    autoStart_->setChecked(t.autoStart);
    autoClose_->setChecked(t.autoClose);
}

// For a file that PluginFile recognises, the name comes from the plug-in's own information and
// stays unchanged if that cannot be read. For other files the name is the complete base name, so
// tool.v2.sh gives tool.v2. The command is always the path inside double quotes.
void DialogExternal::fillFromFile(const QString& file) {
    const std::filesystem::path path(s(file));
    if (PluginFile::kindOf(path) != PluginKind::None) {
        if (const auto info = PluginFile::read(path))
            name_->setText(q(info->name));
    } else if (const QString base = QFileInfo(file).completeBaseName(); !base.isEmpty()) {
        name_->setText(base);
    }
    command_->setText(QLatin1Char('"') + file + QLatin1Char('"'));
}

// Returns false and adds nothing in two cases: the command is empty for a tool that is not a
// separator, or the list already holds ToolList::kMaxEntries tools. On success the new row is
// selected, which refills the fields, and the fields are then cleared.
bool DialogExternal::insert() {
    const ExternalTool t = fromFields();
    if (t.command.empty() && !t.separator())
        return false;
    if (tools_.size() >= static_cast<std::size_t>(ToolList::kMaxEntries))
        return false;
    tools_.push_back(t);
    addRow(t);
    showRow(static_cast<int>(tools_.size()) - 1);
    clearFields();
    return true;
}

// Needs a selected row and accepts the same fields as insert. The count does not change, so the
// entry limit is not checked.
void DialogExternal::update() {
    const int row = selectedRow();
    const ExternalTool t = fromFields();
    if (row < 0 || (t.command.empty() && !t.separator()))
        return;
    tools_[static_cast<std::size_t>(row)] = t;
    setRow(list_->topLevelItem(row), t);
}

// After removing, the row at the same index is selected, or the last row when the removed one was
// last; removing row 4 of 5 selects row 3.
void DialogExternal::remove() {
    const int row = selectedRow();
    if (row < 0)
        return;
    tools_.erase(tools_.begin() + row);
    delete list_->takeTopLevelItem(row);
    if (list_->topLevelItemCount() > 0)
        showRow(std::min(row, list_->topLevelItemCount() - 1));
}

// setChecked does not emit clicked, so clearing the run box leaves the selected row's check box as
// it is.
void DialogExternal::clearFields() {
    for (QLineEdit* e : {name_, command_, parameters_, folder_})
        e->clear();
    for (QCheckBox* c : {run_, autoStart_, autoClose_})
        c->setChecked(false);
}

// Swaps two neighbouring tools, rewrites both rows and selects the moved tool. A move up from row
// 0 or down from the last row does nothing.
void DialogExternal::move(int by) {
    const int row = selectedRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= list_->topLevelItemCount())
        return;
    std::swap(tools_[static_cast<std::size_t>(row)], tools_[static_cast<std::size_t>(to)]);
    setRow(list_->topLevelItem(row), tools_[static_cast<std::size_t>(row)]);
    setRow(list_->topLevelItem(to), tools_[static_cast<std::size_t>(to)]);
    showRow(to);
}

void DialogExternal::showRow(int row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    list_->setCurrentItem(item);
    list_->scrollToItem(item);
}

// Creates the folder if it is missing. Each file that PluginFile::importable lists then goes
// through the steps of a manual insert: clear, fill from the file, insert. Entries that insert
// refuses, for an empty command or a full list, are skipped, and the return value counts those
// added.
int DialogExternal::importPlugins(const QString& folder) {
    QDir().mkpath(folder);
    int added = 0;
    for (const std::filesystem::path& ini : PluginFile::importable(std::filesystem::path(s(folder)))) {
        clearFields();
        fillFromFile(q(ini.string()));
        if (insert())
            ++added;
    }
    return added;
}

// Edits still in the fields are first written to the selected row, as the update button would.
// Every row's check box is then read into its tool's run flag before the dialog closes.
void DialogExternal::accept() {
    if (selectedRow() >= 0)
        update();
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        tools_[static_cast<std::size_t>(row)].run = list_->topLevelItem(row)->checkState(0) == Qt::Checked;
    QDialog::accept();
}

} // namespace tarnel
