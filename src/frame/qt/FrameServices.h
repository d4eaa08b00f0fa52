#pragma once
#include "base/PageId.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/Feature.h"
#include "frame/qt/MenuBuilder.h"
#include "platform/Clock.h"

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QMenu;
class QMainWindow;
class QWebEngineProfile;

namespace tarnel {

class CChildFrame;
class CollectorSink;
class CTabBar;
class CTarnelApp;
class CTarnelView;
class PagePolicy;
class PageWindowManager;

// What a feature may use of the frame: the application's settings and folders, commands, the pages by id
// and their rules, the window for dialogs, and the collector's output. Features never see the main frame
// itself, and talk to each other only through what is offered here.
class FrameServices {
  public:
    virtual ~FrameServices() = default;

    virtual CTarnelApp& app() = 0;
    virtual const Clock& clock() const = 0;

    virtual CommandDispatcher& commands() = 0;
    virtual bool runCommand(int id) = 0;
    virtual void postCommand(int id) = 0;

    // The page rules and the page model.
    virtual PageWindowManager& manager() = 0;
    virtual CChildFrame* page(PageId id) const = 0;
    virtual CChildFrame* activeChild() const = 0;
    virtual CChildFrame* pageOf(const CTarnelView& view) const = 0;
    // Every page view, in tab order.
    virtual std::vector<CTarnelView*> pageViews() const = 0;
    // Opens the text in the active page, or in a new page window when newWindow.
    virtual void openAddress(const QString& url, bool newWindow) = 0;
    // A policy every page asks from now on (kept in registration order).
    virtual void addPagePolicy(PagePolicy& policy) = 0;

    // The main window: parent for dialogs and windows, and its bars.
    virtual QMainWindow& window() = 0;
    virtual CTabBar* tabStrip() const = 0;
    virtual QComboBox* addressBar() const = 0;
    virtual QWebEngineProfile* webProfile() const = 0;
    virtual void setStatusText(const QString& text) = 0;
    // The active page takes the keyboard focus once it shows its content.
    virtual void focusActivePage() = 0;
    // The menu holding a dynamic list of the main menu, and the item the list goes before.
    virtual MenuBuilder::ListSlot menuList(std::string_view range) = 0;
    virtual void rebuildUndoCloseMenu() = 0;
    // Where menus take the key shown after an item's text (the keyboard's table); nothing shown without it.
    virtual void setMenuKeys(std::function<std::string(int id)> keyText) = 0;
    // Who decides whether a text the program opens goes to an outside program (a folder, a download
    // manager) instead of a page; it returns true when it took the text.
    virtual void setOutsideOpener(std::function<bool(const std::string& text)> opener) = 0;
    // Asks that opener about a text a page gave (true when an outside program took it).
    virtual bool openOutside(const std::string& text) = 0;
    // Who gives a tab its site icon: the icon index (above 10) for a page's address, -1 for none.
    virtual void setSiteIconIndex(std::function<int(const std::string& url)> index) = 0;
    // Who makes search addresses: the names of the search engines, and the address that searches for a
    // text with engine (an index into the names, -1 for the chosen engine); empty when there is none.
    struct Searcher {
        std::function<std::vector<std::string>()> engineNames;
        std::function<std::string(const std::string& text, int engine)> searchUrl;
    };
    virtual void setSearcher(Searcher searcher) = 0;
    virtual std::vector<std::string> searchEngineNames() const = 0;
    virtual std::string searchUrl(const std::string& text, int engine = -1) const = 0;
    // Who adds a pattern to the page content filter list (and applies it to the pages shown); false when
    // no filter takes patterns.
    virtual void setContentFilterAdder(std::function<void(const std::string& pattern)> adder) = 0;
    virtual bool addToContentFilter(const std::string& pattern) = 0;
    virtual bool hasContentFilter() const = 0;
    // Every feature adds its items to a menu the frame or a feature builds.
    virtual void fillMenu(MenuKind kind, QMenu* menu) = 0;
    // The link of the last drag, which commands aimed at a dragged link (command target 2) act on.
    struct DraggedLink {
        std::string title;
        std::string url;
    };
    virtual void setDraggedLink(DraggedLink link) = 0;
    virtual const DraggedLink& draggedLink() const = 0;
    // Fills menu with the features' items for one link (the groups' "添加到群组"): while the menu is open and
    // its command runs, commands aim at that link; afterwards at pages again.
    virtual void fillLinkMenu(QMenu* menu, DraggedLink link) = 0;
    // Before a menu shows: its items' enabled and checked states and their keys.
    virtual void refreshMenu(QMenu* menu) = 0;
    // The options dialog, opened at the page whose language section is given (the first page otherwise).
    virtual void showOptions(std::string_view startSection = {}) = 0;

    // The resolved folders for saved pages, sorted saves and images, each ending with a separator.
    virtual const std::array<std::string, 3>& saveFolders() const = 0;

    // Pages the popup filter refused since the start, counted by the filters' feature; 0 without it.
    virtual int filteredPages() const = 0;
    virtual void setFilteredPages(std::function<int()> count, std::function<void()> reset) = 0;
    // Starts the count again (the collector's output log was emptied).
    virtual void resetFilteredPages() = 0;

    // Who opens an FTP address in the FTP program chosen in the options; false when none takes it.
    virtual void setFtpOpener(std::function<bool(const std::string& url)> opener) = 0;
    virtual bool openFtp(const std::string& url) = 0;
    virtual bool hasFtpOpener() const = 0;
    // Who starts the tools marked to start with the browser, one per call; it returns false once the list is
    // done. The application calls it on idle passes of the first instance only.
    virtual void setAutoToolStarter(std::function<bool()> starter) = 0;

    // What the program's own pages may ask of the features through window.external ("addProxy",
    // "addFavorite"): a feature sets the calls it answers; pages made earlier reach them too.
    struct PageScriptCalls {
        std::function<void(const QString& url, const QString& title)> addFavorite;
        std::function<void(const QString& site, const QString& name, const QString& address, int speed,
                           int list)>
            addProxy;
    };
    virtual PageScriptCalls& pageScriptCalls() = 0;

    // Who gives an address a short name of its own: an alias typed in the address box, a function key
    // ("一键通"). Each asks the user with the values proposed; empty while no feature offers it.
    struct AddressAssigners {
        std::function<void(const QString& name, const QString& url)> alias;
        std::function<void(const QString& url)> shortcutKey;
    };
    virtual AddressAssigners& addressAssigners() = 0;

    virtual CollectorSink& collector() = 0;
    // The collector feature offers its output here.
    virtual void setCollector(CollectorSink* sink) = 0;
};

} // namespace tarnel
