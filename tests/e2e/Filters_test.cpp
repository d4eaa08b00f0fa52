// The filters with the real engine against pages served by a local server.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "filter/PopupFilter.h"
#include "filter/qt/BlockedImageScheme.h"
#include "filter/qt/FilterController.h"
#include "filter/qt/FilterListEditor.h"
#include "filter/qt/PopupProp.h"
#include "filter/qt/UrlFilterProp.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "frame/qt/TabBar.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/CollectorFeature.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::clickElement;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

QByteArray pngBytes() {
    // A 2x2 image, so the blank 1x1 one is told apart by its size.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fixture base that starts the engine app with a chosen filter list. Subclasses override
// filterIni() for the lists and extraSettings() for the stored settings.
class FilterApp : public tarnel::test::EngineAppTest {
  protected:
    // The pattern is upper case while the served path is "/ads/banner.png". The tests that expect
    // that image blocked therefore rely on the match ignoring case.
    virtual std::string filterIni() const { return "[UrlFilter]\nurl1=*/ADS/*\nurl2=*.swf\n"; }
    void SetUp() override {
        // Writes the list under User/Filter.ini before the base SetUp runs, so the file is in
        // place when the app starts.
        TempDir::writeFile(dir_ / "User" / "Filter.ini", filterIni());
        EngineAppTest::SetUp();
        // Waits for the lists to compile so the first page load is already checked against them.
        // The frame is null-checked in case the base SetUp did not create one.
        if (frame_)
            frame_->feature<FilterController>().waitForCompile();
    }
    int imageWidth(QWebEnginePage* page, const char* id) {
        return evalMainWorld(page, QStringLiteral("document.getElementById('%1') ? "
                                                  "document.getElementById('%1').naturalWidth : -1")
                                       .arg(QLatin1String(id)))
            .toInt();
    }
};

class UrlFilterOnly : public FilterApp {
    std::string extraSettings() const override { return "[Filter]\nKillBlank=0\n"; }
};

class Blanker : public FilterApp {
    std::string extraSettings() const override {
        // The blank content holds a single quote, a double quote, a backslash and a script end
        // tag. The test after it checks that this text survives as markup, with textContent
        // exactly x'"\.
        return "[Filter]\nKillBlank=1\nBlankContent=<b class=\"ad\">x'\"\\</script></b>\n";
    }
};

// Both filters that need the request handler switched off in the stored settings.
class FiltersStoredOff : public FilterApp {
    // Turns off both the URL and dialog filters, so no request handler should be registered from
    // start-up.
    std::string extraSettings() const override { return "UseUrlFilter=0\nUseDialogFilter=0\n"; }
};

const QByteArray kImagesPage = "<html><body><img id=ad src='/ads/banner.png'><img id=ok src='/ok.png'>"
                               "</body></html>";

// A page with a listed image and an ordinary one.
void serveImagesPage(LocalHttpServer& server) {
    server.serve("/", kImagesPage);
    server.serve("/ads/banner.png", pngBytes(), "image/png");
    server.serve("/ok.png", pngBytes(), "image/png");
}

} // namespace

// With both filters stored off, the listed image is fetched exactly once and shows at its real
// 2-pixel width.
TEST_F(FiltersStoredOff, ListedAddressIsFetchedFromTheFirstPage) {
    EXPECT_FALSE(frame_->feature<FilterController>().handlerRegistered());
    LocalHttpServer server;
    serveImagesPage(server);
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(waitUntil([&] { return imageWidth(page, "ad") == 2; }));
    EXPECT_EQ(server.requestCount("/ads/banner.png"), 1);
}

// The "ok" image is awaited first, so the page has clearly loaded before the blocked image's width
// of 1 and its zero server requests are checked.
TEST_F(UrlFilterOnly, ListedImageNeverReachesTheServer) {
    LocalHttpServer server;
    serveImagesPage(server);
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return imageWidth(page, "ok") == 2; }));
    EXPECT_TRUE(waitUntil([&] { return imageWidth(page, "ad") == 1; }));
    EXPECT_EQ(server.requestCount("/ads/banner.png"), 0);
    EXPECT_EQ(server.requestCount("/ok.png"), 1);
    EXPECT_EQ(BlockedImageScheme::image().size(), 42);

    // Switched off, the same page fetches everything.
    ASSERT_TRUE(frame_->runCommand(cmd::ContentFilter));
    EXPECT_FALSE(app_->settings().flag(SettingKey::UseUrlFilter));
    EXPECT_TRUE(frame_->feature<FilterController>().handlerRegistered())
        << "the dialog filter still needs it";
    // Reloads bypassing the cache, so the banner has to come from the server and its request count
    // goes from 0 to 1.
    page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/ads/banner.png") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return imageWidth(page, "ad") == 2; }));
}

// Runs the blanker against a page where the listed image sits in its own paragraph, next to an
// unlisted one.
TEST_F(Blanker, FilteredElementsAreReplacedByTheBlankContent) {
    LocalHttpServer server;
    server.serve("/", "<html><body><p id=keep><img id=ok src='/ok.png'></p>"
                      "<p id=slot><img id=ad src='ads/banner.png'></p></body></html>");
    server.serve("/ads/banner.png", pngBytes(), "image/png");
    server.serve("/ok.png", pngBytes(), "image/png");
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    // The relative address was resolved against the page before the list saw it; the text with quotes and
    // a script end tag arrived as markup, not as broken script.
    ASSERT_TRUE(waitUntil([&] {
        return evalMainWorld(page, "document.querySelector('#slot b.ad') ? "
                                   "document.querySelector('#slot b.ad').textContent : ''")
                   .toString() == QStringLiteral("x'\"\\");
    }));
    // The filtered image is gone from its slot, while the unlisted image in the other paragraph
    // still loaded at width 2.
    EXPECT_EQ(evalMainWorld(page, "document.querySelectorAll('#slot img').length").toInt(), 0);
    EXPECT_EQ(imageWidth(page, "ok"), 2);
}

// Checks that the blanker works only on the page in front and reaches a background page when it is
// brought forward.
TEST_F(Blanker, APageOpenedBehindIsBlankedWhenItFirstShows) {
    LocalHttpServer server;
    server.serve("/", "<html><title>Front</title><body>front</body></html>");
    server.serve("/behind.html",
                 "<html><title>Behind</title><body><p id=slot><img id=ad src='/ads/banner.png'>"
                 "</p><img id=ok src='/ok.png'></body></html>");
    server.serve("/ads/banner.png", pngBytes(), "image/png");
    server.serve("/ok.png", pngBytes(), "image/png");
    ASSERT_TRUE(load(server.url("/")));
    PageWindowManager& m = frame_->manager();
    // Opens the page as a new tab. The test asserts further down that this tab is not the active
    // page.
    const PageId behind =
        m.OpenUrl(OpenMode::New, OpenKind::Text, server.url("/behind.html").toStdString(), kNoPage, false);
    QWebEnginePage* page = nullptr;
    // Finds the QWebEnginePage behind the new tab by matching child frames on the page id.
    for (CChildFrame* c : frame_->findChildren<CChildFrame*>())
        if (c->pageId() == behind)
            page = c->control().page();
    ASSERT_TRUE(page);
    // Waits for both the manager's finished progress and the loaded "ok" image, so the 300 ms wait
    // below measures only whether blanking happens, not whether the page is still loading.
    ASSERT_TRUE(waitUntil([&] { return m.Page(behind) && m.Page(behind)->progress == kProgressFinished; }));
    ASSERT_TRUE(waitUntil([&] { return imageWidth(page, "ok") == 2; }));
    ASSERT_NE(m.ActivePage(), behind);
    // Behind the others the page is left as it loaded: the blanker has not been into it.
    QTest::qWait(300);
    EXPECT_EQ(evalMainWorld(page, "document.querySelectorAll('#slot img').length").toInt(), 1);

    // Its tab clicked, as a person brings it forward: now the listed image gives way to the blank content.
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    ASSERT_TRUE(tabs);
    // Clicks the centre of the tab's rectangle, so activation goes through the tab bar as it would
    // for a user.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(m.FindPageTab(behind)).center());
    EXPECT_TRUE(waitUntil([&] { return m.ActivePage() == behind; }));
    EXPECT_TRUE(waitUntil(
        [&] { return evalMainWorld(page, "document.querySelectorAll('#slot b.ad').length").toInt() == 1; }));
    EXPECT_EQ(evalMainWorld(page, "document.querySelectorAll('#slot img').length").toInt(), 0);
}

class Popups : public FilterApp {
  protected:
    PageWindowManager& manager() { return frame_->manager(); }
};

// Checks that a window opened by script during load is dropped, and that a window opened by a
// button click is let through.
TEST_F(Popups, WindowOpenedOnLoadIsBlockedAndOneFromAClickOpens) {
    LocalHttpServer server;
    server.serve("/", "<html><body style='font-size:40px'>"
                      "<button id=go onclick=\"window.open('/wanted.html')\">open</button>"
                      "<script>window.open('/pop.html');</script></body></html>");
    server.serve("/pop.html", "<html><body>pop</body></html>");
    server.serve("/wanted.html", "<html><body>wanted</body></html>");
    ASSERT_TRUE(load(server.url("/")));
    // The popup's window came and went without fetching anything.
    ASSERT_TRUE(waitUntil([&] { return frame_->feature<FilterController>().popup().filteredCount() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return frame_->pageViews().size() == 1; }));
    EXPECT_EQ(server.requestCount("/pop.html"), 0);
    // The log line is on the collector's output page, behind its time stamp.
    const std::string log = frame_->feature<CollectorFeature>().pageText(CollectorPage::Output);
    // Expects the log line to start after the time stamp's closing bracket and to end with the
    // popup URL and a newline.
    EXPECT_NE(log.find("] 弹出过滤器 => " + server.url("/pop.html").toStdString() + "\n"), std::string::npos)
        << log;
    // The status pane's default format ("L_J_D:E:F") counts it at the frame's next tick.
    auto* pane = frame_->statusBar()->findChild<QLabel*>("statusInfo");
    ASSERT_TRUE(pane);
    // Polls for up to 3000 ms because the pane is only refreshed on the frame's tick.
    EXPECT_TRUE(waitUntil([&] { return pane->text().contains("M_1_"); }, 3000)) << pane->text().toStdString();

    // A user click opens the page: it is fetched and becomes a second view. The filtered count
    // stays at 1.
    clickElement(frame_, "go");
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/wanted.html") == 1; }));
    EXPECT_EQ(frame_->pageViews().size(), 2u);
    EXPECT_EQ(frame_->feature<FilterController>().popup().filteredCount(), 1);

    // Emptying the collector's output log, after saying yes, starts the count again.
    ASSERT_TRUE(frame_->runCommand(cmd::Collector));
    ASSERT_TRUE(frame_->runCommand(cmd::CollectorOutputPage));
    // The timer is set before CollectorClear runs, because the confirmation box is modal and
    // runCommand does not return until the box is answered. The timer then fires inside the box's
    // own event loop and clicks Yes; set afterwards, it would never get the chance. The ASSERT
    // inside the lambda only returns from the lambda.
    QTimer::singleShot(200, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        box->button(QMessageBox::Yes)->click();
    });
    // Answering yes empties the output page and also resets the popup filter's count to 0.
    ASSERT_TRUE(frame_->runCommand(cmd::CollectorClear));
    EXPECT_EQ(frame_->feature<CollectorFeature>().pageText(CollectorPage::Output), "");
    EXPECT_EQ(frame_->feature<FilterController>().popup().filteredCount(), 0);
}

// Each of the four storm pages calls window.open 150 times while loading. The test covers storm0
// plus three navigations, storm1 to storm3.
TEST_F(Popups, AStormOfWindowsOnLoadLetsNoneThrough) {
    LocalHttpServer server;
    for (int n = 0; n <= 3; ++n)
        server.serve(QStringLiteral("/storm%1.html").arg(n),
                     "<html><body>storm<script>for (let i = 0; i < 150; ++i) "
                     "window.open('/pop.html?' + i);</script></body></html>");
    ASSERT_TRUE(load(server.url("/storm0.html")));
    // Windows opened while the ones before are still being closed are judged like the first.
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // Before moving on, all popups from the current page must be gone. The 200 ms wait then
        // checks that none slip in late.
        ASSERT_TRUE(waitUntil([&] { return frame_->pageViews().size() == 1; }));
        QTest::qWait(200);
        EXPECT_EQ(frame_->pageViews().size(), 1u);
        bool loaded = false;
        // Connects before Navigate so the load signal cannot be missed. Disconnects afterwards so
        // the lambda, which captures the local flag, does not outlive it.
        auto c = QObject::connect(frame_, &CMainFrame::pageLoaded, [&] { loaded = true; });
        frame_->activeChild()->view().Navigate(
            server.url(QStringLiteral("/storm%1.html").arg(n + 1)).toStdString());
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
        QObject::disconnect(c);
    }
    // Not one of the roughly 600 popup URLs, whatever their query string, reached the server.
    EXPECT_EQ(server.requestCountWithPrefix("/pop.html"), 0);
}

// Checks that a window opened for a URL that is already open does not load again: it closes and
// the existing tab comes forward instead.
TEST_F(Popups, DuplicateWindowClosesAndTheOpenPageComesForward) {
    LocalHttpServer server;
    server.serve("/a.html", "<html><body>a</body></html>");
    server.serve("/b.html", "<html><body style='font-size:40px'>"
                            "<button id=dup onclick=\"window.open('/a.html')\">dup</button></body></html>");
    ASSERT_TRUE(load(server.url("/a.html")));
    // Opens "/b.html" as a second page alongside the already loaded "/a.html".
    frame_->openFromInstance(true, server.url("/b.html").toStdString());
    ASSERT_TRUE(
        waitUntil([&] { return frame_->pageViews().size() == 2 && server.requestCount("/b.html") == 1; }));
    // Waits for a non-empty title as well as the path, so the page has actually rendered before
    // the click below.
    ASSERT_TRUE(waitUntil([&] {
        QWebEnginePage* p = frame_->activeWebPage();
        return p && p->url().path() == "/b.html" && !p->title().isEmpty();
    }));
    // A page that has just loaded may not take input yet: a click then never reaches the button.
    waitUntil([] { return false; }, 300);
    // The button runs window.open('/a.html'), a duplicate of the first tab.
    clickElement(frame_, "dup");
    EXPECT_TRUE(waitUntil([&] {
        QWebEnginePage* p = frame_->activeWebPage();
        return p && p->url().path() == "/a.html";
    }));
    // The duplicate did not stay as a third view, and "/a.html" was still fetched only once.
    EXPECT_TRUE(waitUntil([&] { return frame_->pageViews().size() == 2; }));
    EXPECT_EQ(server.requestCount("/a.html"), 1);
}

class FilterOptions : public FilterApp {
  protected:
    std::string filterIni() const override {
        return "[PopFilter]\npop1=http://pop.example/*\n[UrlFilter]\nurl1=*/ads/*\n";
    }
    // 130 is not one of the slider positions. It lies halfway between 120 and 140, and the slider
    // shows 140.
    std::string extraSettings() const override { return "PopupBound=130\n"; }
};

TEST_F(FilterOptions, PagesEditTheListsAndTheBound) {
    PopupProp popup(frame_->feature<FilterController>());
    popup.load(app_->settings());
    // Five positions from strict to lenient; a stored value between them takes the nearest.
    QSlider* bound = popup.boundSlider();
    EXPECT_EQ(bound->value(), 140);
    std::vector<int> positions;
    // Walks the slider from minimum to maximum in single steps to list every position: 80 to 160
    // in steps of 20.
    for (int v = bound->minimum(); v <= bound->maximum(); v += bound->singleStep())
        positions.push_back(v);
    EXPECT_EQ(positions, (std::vector<int>{80, 100, 120, 140, 160}));
    EXPECT_EQ(popup.popupEditor()->entries(), std::vector<std::string>{"http://pop.example/*"});

    // Insert, edit to a drive path, delete the first; OK writes both popup sections.
    popup.popupEditor()->insertEntry();
    QListWidget* list = popup.popupEditor()->list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "http://www.");
    list->item(1)->setText("C:\\ads\\x.gif");
    list->setCurrentRow(0);
    // Removing row 0 leaves the edited entry as the only one, and the selection stays on row 0.
    popup.popupEditor()->removeSelected();
    EXPECT_EQ(list->currentRow(), 0);
    bound->setValue(100);
    SettingsStore& s = app_->settings();
    // apply writes the bound, and commitExtra writes the list. After both, the stored bound is 100
    // and the drive path has been turned into a file URL.
    popup.apply(s);
    popup.commitExtra();
    EXPECT_EQ(s.integer(SettingKey::PopupBound), 100);
    EXPECT_TRUE(frame_->feature<FilterController>().popup().isListed("file:///C:/ads/x.gif", false));
    EXPECT_FALSE(frame_->feature<FilterController>().popup().isListed("http://pop.example/a", false));
    ProfileFile file(dir_ / "User" / "Filter.ini");
    EXPECT_EQ(file.readNumbered("PopFilter", "pop"), std::vector<std::string>{"file:///C:/ads/x.gif"});

    // The URL page: its OK recompiles the lists the requests are checked against, and writes them.
    CUrlFilterProp urls(frame_->feature<FilterController>());
    urls.load(s);
    EXPECT_EQ(urls.filterEditor()->entries(), std::vector<std::string>{"*/ads/*"});
    // The empty middle entry is there to test dropping, and "*.SWF" tests matching without regard
    // to case.
    urls.filterEditor()->setEntries({"*/banner/*", "", "*.SWF"});
    urls.commitExtra();
    // The commit starts a recompile, so the test waits for it before checking URLs against the new
    // list.
    frame_->feature<FilterController>().waitForCompile();
    EXPECT_TRUE(frame_->feature<FilterController>().isUrlFiltered("http://x.com/banner/1.gif"));
    EXPECT_TRUE(frame_->feature<FilterController>().isUrlFiltered("http://x.com/Movie.swf"));
    EXPECT_FALSE(frame_->feature<FilterController>().isUrlFiltered("http://x.com/ads/1.gif"));
    // The empty entry is not written, so it cannot end the list at the next start.
    EXPECT_EQ(file.readNumbered("UrlFilter", "url"), (std::vector<std::string>{"*/banner/*", "*.SWF"}));
}

// A confirm() that runs during load, with no click before it, is answered false without showing a
// dialog. The script writes that answer into the title.
TEST_F(Popups, ScriptDialogWithoutAClickIsAnsweredEmpty) {
    LocalHttpServer server;
    server.serve(
        "/", "<html><body><script>document.title = 'answer ' + confirm('leave?');</script></body></html>");
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(waitUntil([&] { return page->title() == "answer false"; }));
    EXPECT_EQ(frame_->feature<FilterController>().popup().blockedDialogs(), 1);
    // The blocked dialog is also logged to the collector's output page.
    EXPECT_NE(frame_->feature<CollectorFeature>().pageText(CollectorPage::Output).find("] 对话框过滤器 => "),
              std::string::npos);
}

TEST_F(FilterOptions, SetupCommandOpensTheOptionsAtThePopupPage) {
    QString shown;
    int pages = 0;
    // A zero-delay timer fires inside the modal options dialog's event loop, where it records the
    // page count and current page and then rejects the dialog. If no modal dialog is active, it
    // does nothing, so "shown" stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        pages = dialog->pageCount();
        if (auto* stack = dialog->findChild<QStackedWidget*>())
            if (auto* page = qobject_cast<OptionsPage*>(stack->currentWidget()))
                shown = page->title();
        dialog->reject();
    });
    ASSERT_TRUE(frame_->runCommand(cmd::SetupAdFilter));
    // Compares against the title of a freshly built popup page, so the dialog must open at that
    // page.
    EXPECT_EQ(shown, PopupProp(frame_->feature<FilterController>()).title());
    EXPECT_GE(pages, 9);
}

TEST_F(UrlFilterOnly, HandlerIsRegisteredWhileEitherFilterIsOn) {
    // The handler is registered while either the URL filter or the dialog filter is on. Switching
    // the URL filter off keeps it; switching the dialog filter off as well removes it.
    EXPECT_TRUE(frame_->feature<FilterController>().handlerRegistered());
    frame_->runCommand(cmd::ContentFilter);
    EXPECT_TRUE(frame_->feature<FilterController>().handlerRegistered());
    frame_->runCommand(cmd::DialogFilter);
    EXPECT_FALSE(frame_->feature<FilterController>().handlerRegistered());
    EXPECT_FALSE(frame_->commands().state(cmd::DialogFilter).checked);
    // The all-filters switch brings back what was on before it switched everything off.
    frame_->runCommand(cmd::AllFilters); // popup and floating filters still on: all off
    EXPECT_FALSE(frame_->commands().state(cmd::AllFilters).checked);
    // The second switch restores the earlier state: popups are killed again, and the URL and
    // dialog filters stay off. With both of those off, the handler stays unregistered.
    frame_->runCommand(cmd::AllFilters);
    EXPECT_TRUE(app_->settings().flag(SettingKey::KillPop));
    EXPECT_FALSE(app_->settings().flag(SettingKey::UseUrlFilter));
    EXPECT_FALSE(frame_->feature<FilterController>().handlerRegistered());
}

// Checks that the per-page image and script switches each reload the page with the new setting.
TEST_F(UrlFilterOnly, PageCommandsSwitchImagesAndScriptsOfThePage) {
    LocalHttpServer server;
    server.serve("/",
                 "<html><body><img id=ok src='/ok.png'><script>document.title='ran'</script></body></html>");
    server.serve("/ok.png", pngBytes(), "image/png");
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    // Before any switch, the image loads and the script sets the title, so both features are
    // confirmed on.
    ASSERT_TRUE(waitUntil([&] { return imageWidth(page, "ok") == 2 && page->title() == "ran"; }));
    EXPECT_TRUE(frame_->commands().state(cmd::DownloadImages).checked);

    // Images off, then scripts off: each reloads the page under the new flags.
    frame_->runCommand(cmd::DownloadImages);
    EXPECT_FALSE(frame_->commands().state(cmd::DownloadImages).checked);
    // Switching images off reloads the page, so "/" has now been requested twice.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") == 2; }));
    // After a 300 ms pause, "/ok.png" still has only its first request, so the reload did not
    // fetch the image.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(server.requestCount("/ok.png"), 1);
    frame_->runCommand(cmd::AllowScripts);
    EXPECT_FALSE(frame_->commands().state(cmd::AllowScripts).checked);
    // Switching scripts off reloads the page a third time. The title is then some non-empty value
    // other than "ran", because the script did not run.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") == 3; }));
    EXPECT_TRUE(waitUntil([&] { return !page->title().isEmpty() && page->title() != "ran"; }));
}
