/*
 * Runs the link list tool window and binds the command that opens it. `showFor` shows the window
 * and runs `collectScript` in the page. Its flat text/address result goes through `setLinks` into
 * the `LinkList` model, and `fill` rebuilds the tree from the model. Tree rows mirror model rows
 * by index, so each tick or filter action changes the model first and then redraws. Redraws block
 * the tree's signals so that setting check states does not feed back into the model. The window's
 * rectangle is read from the settings on the first show and written back on close.
 * `LinkListFeature` reuses the window if it is already a direct child of the main window, or
 * creates it.
 */
#include "tools/qt/LinkListWindow.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/DialogInput.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace tarnel {

namespace {

// Converts with `QString::fromStdString`, which reads the bytes as UTF-8.
QString toQ(const std::string& s) {
    return QString::fromStdString(s);
}

// The four placement keys are always reloaded in `place` and written in `storePlacement` as one
// group.
constexpr std::array<SettingKey, 4> kPlacementKeys = {SettingKey::LinkListTop, SettingKey::LinkListLeft,
                                                      SettingKey::LinkListWidth, SettingKey::LinkListHeight};

} // namespace

// Each anchor adds two entries, text then address, with empty strings when either is missing, so
// two anchors give four entries. Elements in `document.links` that are not `HTMLAnchorElement` are
// skipped. An exception stops the loop and returns the pairs gathered so far.
const char* LinkListWindow::collectScript() {
    return "(function () {"
           "  var out = [];"
           "  try {"
           "    var links = document.links;"
           "    for (var i = 0; i < links.length; i++) {"
           "      var a = links[i];"
           "      if (!(a instanceof HTMLAnchorElement)) continue;"
           "      out.push(String(a.innerText || ''), String(a.href || ''));"
           "    }"
           "  } catch (e) {}"
           "  return out;"
           "})()";
}

// With the main window as parent and the `Qt::Tool` flag, the window floats above the frame and is
// destroyed with it.
LinkListWindow::LinkListWindow(FrameServices& frame) : QWidget(&frame.window(), Qt::Tool), frame_(frame) {
    setObjectName(QStringLiteral("LinkListWindow"));
    auto* layout = new QVBoxLayout(this);

    // A tool bar folds the buttons that do not fit behind its extension button, so the window can be small.
    auto* tools = new QToolBar(this);
    // Each button is a tool bar action whose `triggered` signal runs `fn`.
    auto addButton = [this, tools](const QString& text, auto fn) {
        QAction* a = tools->addAction(text);
        connect(a, &QAction::triggered, this, fn);
    };
    // `changeTicks` applies the model change and then copies the new ticks onto the existing
    // checkboxes without rebuilding the rows.
    addButton(LangString(str::kLinkTickAll), [this] { changeTicks([](LinkList& m) { m.tickAll(); }); });
    addButton(LangString(str::kLinkTickNone), [this] { changeTicks([](LinkList& m) { m.tickNone(); }); });
    addButton(LangString(str::kLinkTickInvert),
              [this] { changeTicks([](LinkList& m) { m.invertTicks(); }); });
    // These two actions use the topmost selected row as the boundary and do nothing when no row is
    // selected.
    addButton(LangString(str::kLinkTickAbove), [this] {
        if (auto row = selectedRow())
            changeTicks([r = *row](LinkList& m) { m.tickUpTo(r); });
    });
    addButton(LangString(str::kLinkTickBelow), [this] {
        if (auto row = selectedRow())
            changeTicks([r = *row](LinkList& m) { m.tickFrom(r); });
    });
    addButton(LangString(str::kLinkTickOdd),
              [this] { changeTicks([](LinkList& m) { m.tickAlternate(true); }); });
    addButton(LangString(str::kLinkTickEven),
              [this] { changeTicks([](LinkList& m) { m.tickAlternate(false); }); });
    tools->addSeparator();
    addButton(LangString(str::kLinkOpen), [this] { openTicked(); });
    addButton(LangString(str::kLinkCut), [this] { removeTicked(); });
    addButton(LangString(str::kLinkCopyAddresses), [this] { copyAddresses(); });
    addButton(LangString(str::kLinkView), [this] { viewSelected(); });
    tools->addSeparator();
    // Refresh dispatches the same command that opened the window, so it collects the links of
    // whatever page is active at that moment.
    addButton(LangString(str::kLinkRefresh), [this] { frame_.commands().dispatch(cmd::LinkList); });
    layout->addWidget(tools);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(LangString(str::kLinkNameLabel), this));
    filter_ = new QLineEdit(this);
    filter_->setProperty("ctrlId", 1016);
    connect(filter_, &QLineEdit::returnPressed, this, &LinkListWindow::applyFilter);
    filterRow->addWidget(filter_, 1);
    filterRow->addWidget(new QLabel(LangString(str::kLinkAddressLabel), this));
    addressFilter_ = new QComboBox(this);
    addressFilter_->setProperty("ctrlId", 1048);
    addressFilter_->setEditable(true);
    // `NoInsert` keeps typed filters out of the preset list of extensions.
    addressFilter_->setInsertPolicy(QComboBox::NoInsert);
    addressFilter_->addItems({QString(), QStringLiteral(".htm"), QStringLiteral(".jpg"),
                              QStringLiteral(".gif"), QStringLiteral(".zip"), QStringLiteral(".exe")});
    connect(addressFilter_->lineEdit(), &QLineEdit::returnPressed, this, &LinkListWindow::applyAddressFilter);
    // Choosing a preset copies its text into the edit field and filters right away; pressing Enter
    // filters by whatever was typed.
    connect(addressFilter_, &QComboBox::activated, this, [this](int index) {
        addressFilter_->setEditText(addressFilter_->itemText(index));
        applyAddressFilter();
    });
    filterRow->addWidget(addressFilter_, 1);
    auto* tickByFilter = new QPushButton(LangString(str::kLinkTickMatching), this);
    tickByFilter->setAutoDefault(false);
    connect(tickByFilter, &QPushButton::clicked, this, &LinkListWindow::tickMatching);
    filterRow->addWidget(tickByFilter);
    layout->addLayout(filterRow);

    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels({LangString(str::kColumnName), LangString(str::kColumnAddress)});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->resizeSection(0, 150);
    list_->header()->setStretchLastSection(true);
    // Only column 0 has a checkbox. The item's top-level index equals the model row because `fill`
    // creates exactly one item per model row, in order.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0)
            return;
        int row = list_->indexOfTopLevelItem(item);
        if (row >= 0)
            model_.setTicked(static_cast<std::size_t>(row), item->checkState(0) == Qt::Checked);
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        int row = list_->indexOfTopLevelItem(item);
        if (row >= 0)
            openRow(static_cast<std::size_t>(row));
    });
    layout->addWidget(list_, 1);
    // The first `fill` runs on an empty model and still sets the window title from it.
    fill();
}

// Only the first call places the window from the settings; later calls bring it back from
// minimized or simply show it.
void LinkListWindow::showFor(CChildFrame& page) {
    if (!placed_) {
        place();
        placed_ = true;
    } else if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    // The model and the tree are emptied before the script runs, so the previous page's links are
    // not shown while the new ones are collected.
    model_.clear();
    fill();
    // The script reply arrives asynchronously; the `QPointer` becomes null if the window has been
    // destroyed by then. A reply that is not a string list (a failed script, for example) shows an
    // empty list.
    QPointer<LinkListWindow> self(this);
    page.control().runScript(collectScript(), [self](const ScriptValue& value) {
        if (!self)
            return;
        if (const auto* flat = std::get_if<std::vector<std::string>>(&value))
            self->setLinks(*flat);
        else
            self->setLinks({});
    });
}

void LinkListWindow::setLinks(const std::vector<std::string>& flat) {
    model_.setLinks(flat);
    filter_->clear();
    addressFilter_->setEditText(QString());
    // `linksChanged` is emitted after `fill`, so listeners see the tree already rebuilt.
    fill();
    emit linksChanged();
}

void LinkListWindow::place() {
    CTarnelApp& app = frame_.app();
    // The keys are reloaded from the settings file, so a placement written after startup is used
    // instead of the in-memory value.
    for (SettingKey key : kPlacementKeys)
        app.settings().reload(app.settingsFile(), key);
    const SettingsStore& s = app.settings();
    int width = s.integer(SettingKey::LinkListWidth);
    // A width of -1 is the maximized marker written by `storePlacement`. Otherwise each size has a
    // floor: a stored 40 by 30 opens as 100 by 80.
    if (width == -1) {
        showMaximized();
        return;
    }
    resize(std::max(width, 100), std::max(s.integer(SettingKey::LinkListHeight), 80));
    move(s.integer(SettingKey::LinkListLeft), s.integer(SettingKey::LinkListTop));
    show();
}

void LinkListWindow::storePlacement() {
    CTarnelApp& app = frame_.app();
    SettingsStore& s = app.settings();
    // When maximized only the marker is stored, and the last normal left, top and height stay as
    // they were in the store. All four keys are still written.
    if (isMaximized()) {
        s.set(SettingKey::LinkListWidth, -1);
    } else {
        QRect r = geometry();
        s.set(SettingKey::LinkListLeft, pos().x());
        s.set(SettingKey::LinkListTop, pos().y());
        s.set(SettingKey::LinkListWidth, r.width());
        s.set(SettingKey::LinkListHeight, r.height());
    }
    s.write(app.settingsFile(), kPlacementKeys);
}

// Without `WA_DeleteOnClose`, closing only hides the window. `findChild` then finds it again, and
// because `placed_` stays true, the next `showFor` just shows it.
void LinkListWindow::closeEvent(QCloseEvent* event) {
    storePlacement();
    QWidget::closeEvent(event);
}

void LinkListWindow::fill() {
    // The blocker stops `itemChanged` while items and their check states are created, so the model
    // is not rewritten row by row from its own values.
    QSignalBlocker block(list_);
    list_->clear();
    for (const LinkRow& row : model_.rows()) {
        auto* item = new QTreeWidgetItem(list_, {toQ(row.text), toQ(row.url)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.ticked ? Qt::Checked : Qt::Unchecked);
    }
    setWindowTitle(toQ(model_.title()));
}

template <class Fn> void LinkListWindow::changeTicks(Fn fn) {
    fn(model_);
    QSignalBlocker block(list_);
    const auto& rows = model_.rows();
    // The loop stops at the shorter of the tree and the model, so a mismatch in length cannot
    // index past either.
    for (int i = 0; i < list_->topLevelItemCount() && static_cast<std::size_t>(i) < rows.size(); ++i)
        list_->topLevelItem(i)->setCheckState(0, rows[static_cast<std::size_t>(i)].ticked ? Qt::Checked
                                                                                          : Qt::Unchecked);
}

// Returns the smallest selected index, for example 2 when rows 5, 2 and 7 are selected, or
// `nullopt` when nothing is selected.
std::optional<std::size_t> LinkListWindow::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    int best = -1;
    for (QTreeWidgetItem* item : selected) {
        int row = list_->indexOfTopLevelItem(item);
        if (row >= 0 && (best < 0 || row < best))
            best = row;
    }
    if (best < 0)
        return std::nullopt;
    return static_cast<std::size_t>(best);
}

void LinkListWindow::applyFilter() {
    // The model filters on the name text and `fill` redraws; the filtered-out rows are left to the
    // model.
    model_.applyFilter(filter_->text().toStdString(), LinkList::FilterField::Text);
    fill();
}

void LinkListWindow::applyAddressFilter() {
    model_.applyFilter(addressFilter_->currentText().toStdString(), LinkList::FilterField::Address);
    fill();
}

void LinkListWindow::viewSelected() {
    std::optional<std::size_t> row = selectedRow();
    if (!row || *row >= model_.rows().size())
        return;
    // The address is shown in an editable address prompt; whatever the user does in the dialog is
    // not used.
    DialogInput::ask(this, LangString(str::kPromptAddress), toQ(model_.rows()[*row].url),
                     DialogInput::Mode::Address);
}

void LinkListWindow::tickMatching() {
    std::string text = filter_->text().toStdString();
    // An empty name filter ticks nothing.
    if (!text.empty())
        changeTicks([&text](LinkList& m) { m.tickMatching(text); });
}

void LinkListWindow::openRow(std::size_t row) {
    // Out-of-range rows are ignored; a valid row opens through the page manager, as the ticked
    // rows do.
    if (row < model_.rows().size())
        frame_.manager().OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, model_.rows()[row].url, kNoPage,
                                 false);
}

void LinkListWindow::openTicked() {
    // Addresses from a page: the page window rules refuse the schemes that would start a program.
    for (const std::string& url : model_.urlsToOpen(selectedRow()))
        frame_.manager().OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, url, kNoPage, false);
}

void LinkListWindow::removeTicked() {
    // The tree is rebuilt only when at least one row was removed.
    if (model_.removeTicked(selectedRow()) > 0)
        fill();
}

void LinkListWindow::copyAddresses() {
    if (model_.rows().empty())
        return;
    // The keyboard is queried at the time of the click: with Ctrl held, names are copied along
    // with addresses. An empty result leaves the clipboard untouched.
    bool withText = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    std::string text = model_.copyText(withText, selectedRow());
    if (!text.empty())
        QGuiApplication::clipboard()->setText(toQ(text));
}

void LinkListFeature::bindCommands(CommandDispatcher& commands) {
    FrameServices* f = &frame_;
    commands.bind(
        cmd::LinkList,
        [f] {
            // Without an active page the command does nothing; the state function below disables
            // it in that case as well.
            CChildFrame* page = f->activeChild();
            if (!page)
                return;
            // The window is looked up as a direct child of the main window, so one window is
            // created once and then reused for every later call.
            auto* window = f->window().findChild<LinkListWindow*>(QString(), Qt::FindDirectChildrenOnly);
            if (!window)
                window = new LinkListWindow(*f);
            window->showFor(*page);
        },
        [f] {
            return CommandState{f->activeChild() != nullptr, false};
        });
}

} // namespace tarnel
