/*
 * Shows the active page's resources in a dock panel, grouped by kind. refresh clears the tree,
 * then runs PageResources::script() in the active page and parses the text it answers into
 * PageResource entries. Each entry becomes a row under a group row made for its kind, and the tree
 * is sorted. refreshed is emitted once the tree is filled, or at once when there is no active
 * page. A click on a resource row opens its address. The context menu opens the address, copies it
 * or downloads it through the active page.
 */
#include "lists/qt/ResourcesPanel.h"

#include "app/qt/ProgramIcons.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/PageResources.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace tarnel {

namespace {
// Only resource rows hold an address in this role; group rows leave it empty, which is how the
// click handler and showMenu tell the two apart.
constexpr int kUrlRole = Qt::UserRole;
}

ResourcesPanel::ResourcesPanel(FrameServices& frame)
    : QDockWidget(LangString(kCaption), &frame.window()), frame_(frame) {
    setObjectName(QStringLiteral("ResourcesPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(this);
    auto* bar = new QToolBar(body);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    bar->addAction(ProgramIcons::standard(QStyle::SP_BrowserReload), LangString(str::kResRefresh),
                   [this] { refresh(); });
    tree_ = new QTreeWidget(body);
    tree_->setObjectName(QStringLiteral("resourcesTree"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(tree_);
    setWidget(body);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString url = item->data(0, kUrlRole).toString();
        if (!url.isEmpty())
            frame_.openAddress(url, true);
    });
    connect(tree_, &QWidget::customContextMenuRequested, this, &ResourcesPanel::showMenu);
}

// Counts only the rows under the groups, not the group rows: 3 images and 2 scripts give 5.
int ResourcesPanel::listedCount() const {
    int n = 0;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        n += tree_->topLevelItem(i)->childCount();
    return n;
}

// The old list goes at once, before the page answers, so a page that never answers leaves the tree
// empty; refreshed then comes only from the script's callback.
void ResourcesPanel::refresh() {
    tree_->clear();
    CChildFrame* page = frame_.activeChild();
    if (!page) {
        emit refreshed();
        return;
    }
    // The answer arrives later; the guarded pointer lets the callback see that the panel was
    // destroyed in the meantime and do nothing.
    QPointer<ResourcesPanel> self(this);
    page->control().runScript(PageResources::script(), [self](const ScriptValue& v) {
        if (!self)
            return;
        // A result that is not a string is handed to parse as an empty string.
        const std::string* text = std::get_if<std::string>(&v);
        const std::vector<PageResource> list = PageResources::parse(text ? *text : std::string());
        // Both arrays are indexed by the kind's integer value. Groups are made only for kinds that
        // occur, so a page with only scripts gets a single group.
        const int names[] = {str::kResImages, str::kResScripts, str::kResStyles, str::kResMedia};
        QTreeWidgetItem* groups[4] = {};
        for (const PageResource& r : list) {
            const int k = static_cast<int>(r.kind);
            if (!groups[k]) {
                groups[k] = new QTreeWidgetItem(self->tree_, {LangString(names[k])});
                groups[k]->setIcon(0, ProgramIcons::standard(QStyle::SP_DirIcon));
                groups[k]->setExpanded(true);
            }
            auto* item = new QTreeWidgetItem(groups[k], {QString::fromStdString(r.url)});
            item->setData(0, kUrlRole, QString::fromStdString(r.url));
            item->setToolTip(0, QString::fromStdString(r.url));
        }
        // Sorts the group rows by caption and, inside each group, the addresses.
        self->tree_->sortItems(0, Qt::AscendingOrder);
        emit self->refreshed();
    });
}

// Downloads through whichever page is active when saving, which need not be the page that was
// listed.
void ResourcesPanel::save(const QString& url) {
    // The downloads save it, asking where as they do for any download.
    if (CChildFrame* page = frame_.activeChild())
        page->control().page()->download(QUrl(url));
}

// Rows without an address, such as group rows or empty space, get no menu. Each action captures
// the address by value; WA_DeleteOnClose frees the menu once it closes.
void ResourcesPanel::showMenu(const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    const QString url = item ? item->data(0, kUrlRole).toString() : QString();
    if (url.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(LangString(str::kResOpen)), &QAction::triggered, this,
            [this, url] { frame_.openAddress(url, true); });
    connect(menu->addAction(LangString(str::kResCopy)), &QAction::triggered, this,
            [url] { QGuiApplication::clipboard()->setText(url); });
    connect(menu->addAction(LangString(str::kResSave)), &QAction::triggered, this,
            [this, url] { save(url); });
    menu->popup(tree_->viewport()->mapToGlobal(pos));
}

} // namespace tarnel
