// The collector window in the running program: opened by its key, typed into, kept across a restart, fed
// by drags from a page, and running a kept script in the served page.
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/CollectorFeature.h"
#include "tools/qt/CollectorWindow.h"
#include "view/PageRecord.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace tarnel;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// Keeps a copy of what the engine's drag carries (offscreen the toolkit deletes the drag right away).
class DragCatcher : public QObject {
  public:
    DragCatcher() { qApp->installEventFilter(this); }
    ~DragCatcher() override { qApp->removeEventFilter(this); }
    std::unique_ptr<QMimeData> mime;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!mime && event->type() == QEvent::DeferredDelete)
            if (auto* drag = qobject_cast<QDrag*>(watched); drag && drag->mimeData()) {
                mime = std::make_unique<QMimeData>();
                for (const QString& f : drag->mimeData()->formats())
                    mime->setData(f, drag->mimeData()->data(f));
            }
        return false;
    }
};

class Collector : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        server_.serve(
            "/page.html",
            "<html><title>Page</title><body style='margin:0;font:30px sans-serif'>"
            "<a id=link href='/target.html' style='position:absolute;left:20px;top:20px'>target link</a>"
            "<span id=words style='position:absolute;left:20px;top:120px'>collectedword</span>"
            "<img id=pic src='/img/sun.png' style='position:absolute;left:20px;top:200px;width:80px;"
            "height:60px'></body></html>");
        server_.serve("/img/sun.png", tarnel::test::pngImage(Qt::red), "image/png");
        server_.serve("/target.html", "<html><title>Target</title>target</html>");
        EngineAppTest::SetUp();
        ASSERT_TRUE(load(server_.url("/page.html")));
    }
    CollectorFeature& feature() { return frame_->feature<CollectorFeature>(); }
    CollectorWindow* window() { return feature().window(); }
    QWidget* pageWidget() { return frame_->activeChild()->control().view()->focusProxy(); }
    // Ctrl+G as the window system delivers it: to the main window, with the page focused.
    void pressCollectorKey() {
        frame_->activateWindow();
        pageWidget()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(frame_->windowHandle(), Qt::Key_G, Qt::ControlModifier);
    }
    void openCollector() {
        pressCollectorKey();
        ASSERT_TRUE(waitUntil([&] { return window() && window()->isVisible(); }, 5000));
        QApplication::setActiveWindow(window());
    }
    void clickButton(int id) {
        QToolBar* bar = window()->findChild<QToolBar*>(QStringLiteral("collectorBar"));
        QWidget* button = bar->widgetForAction(window()->action(id));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QPoint centreOf(const char* id) {
        const QString json = evalMainWorld(frame_->activeWebPage(),
                                           QStringLiteral("JSON.stringify(document.getElementById('%1')"
                                                          ".getBoundingClientRect())")
                                               .arg(QLatin1String(id)))
                                 .toString();
        const QJsonObject r = QJsonDocument::fromJson(json.toUtf8()).object();
        return QPoint(static_cast<int>(r["x"].toDouble() + r["width"].toDouble() / 2),
                      static_cast<int>(r["y"].toDouble() + r["height"].toDouble() / 2));
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* w = pageWidget();
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // A left-button drag that starts in the page and ends on the collector's current page: the engine
    // starts its drag from real pointer events; the enter, move and drop it would deliver on a window
    // system reach the collector with the engine's own data.
    // A drag that ends in the page itself, offset from where it began (a drop the page's drag actions take).
    void dragInPage(QPoint from, QPoint by) {
        DragCatcher catcher;
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QTest::qWait(150);
        for (int step = 1; step <= 10 && !catcher.mime; ++step) {
            mouse(QEvent::MouseMove, from + by * step / 10, Qt::NoButton, Qt::LeftButton);
            QTest::qWait(30);
        }
        ASSERT_TRUE(waitUntil([&] { return catcher.mime != nullptr; }, 5000)) << "the engine started no drag";
        QWidget* w = pageWidget();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(from + by / 2, actions, catcher.mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &enter);
        QDragMoveEvent move(from + by, actions, catcher.mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        QDropEvent drop(QPointF(from + by), actions, catcher.mime.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &drop);
        mouse(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    }
    void dragToCollector(QPoint from) {
        DragCatcher catcher;
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QTest::qWait(150);
        for (int step = 1; step <= 10 && !catcher.mime; ++step) {
            mouse(QEvent::MouseMove, from + QPoint(0, 15 * step), Qt::NoButton, Qt::LeftButton);
            QTest::qWait(30);
        }
        ASSERT_TRUE(waitUntil([&] { return catcher.mime != nullptr; }, 5000)) << "the engine started no drag";
        mouse(QEvent::MouseButtonRelease, from + QPoint(0, 150), Qt::LeftButton, Qt::NoButton);
        QWidget* target = window()->edit(window()->current())->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, catcher.mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, catcher.mime.get(), Qt::NoButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
    std::string extraSettings() const override {
        return "ImagePath=" + (dir_.path() / "pics").string() +
               "/\nCollectorTrans=200\n[Collector]\nOutputSaveTime=0\n" + keptRectangle_;
    }
    // The window's rectangle as the last exit wrote it (the test's start writes the settings file anew).
    std::string keptRectangle_;

    LocalHttpServer server_;
};

// A run in which the collector is never opened, with its output to be emptied at exit.
class CollectorNeverOpened : public Collector {
  protected:
    void SetUp() override {
        TempDir::writeFile(dir_ / "User" / "CollectorOutput.txt", "an old log line");
        TempDir::writeFile(dir_ / "User" / "CollectorText.txt", "kept notes");
        Collector::SetUp();
    }
    std::string extraSettings() const override { return Collector::extraSettings() + "OutputAutoClean=1\n"; }
};

} // namespace

TEST_F(CollectorNeverOpened, ItsWindowWaitsUntilNeededAndTheOutputIsStillEmptiedAtExit) {
    // The start is over (the page has loaded after the second phase) and nothing asked for the window.
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(feature().pageText(CollectorPage::Text), "kept notes");
    EngineAppTest::TearDown();
    frame_ = nullptr;
    EXPECT_EQ(TempDir::readFile(dir_ / "User" / "CollectorOutput.txt"), "");
    EXPECT_EQ(TempDir::readFile(dir_ / "User" / "CollectorText.txt"), "kept notes");
    EngineAppTest::SetUp();
}

TEST_F(Collector, OpenedByItsKeyTypedIntoAndKeptAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(openCollector());
    QPlainTextEdit* text = window()->edit(CollectorPage::Text);
    EXPECT_EQ(window()->current(), CollectorPage::Text);
    text->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == text; }, 3000));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("first note"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("second line"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("first note\nsecond line"));
    // The close box hides the window and writes the pages.
    window()->close();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(TempDir::readFile(dir_ / "User" / "CollectorText.txt"), "first note\nsecond line");

    // Where the window was is kept at exit; so is its transparency's switch, which the bar's button turns.
    window()->setGeometry(40, 50, 500, 300);
    EXPECT_DOUBLE_EQ(window()->windowOpacity(), 200 / 255.0);
    clickButton(61210);
    EXPECT_DOUBLE_EQ(window()->windowOpacity(), 1.0);
    clickButton(61210);
    EXPECT_DOUBLE_EQ(window()->windowOpacity(), 200 / 255.0);

    // The program again, on the same profile: the key shows what was typed.
    EngineAppTest::TearDown();
    frame_ = nullptr;
    const std::string ini = TempDir::readFile(dir_ / "User" / "Tarnel.ini");
    for (const char* key : {"top=", "left=", "width=", "height="}) {
        const std::size_t at = ini.find(std::string("\n") + key, ini.find("[Collector]"));
        ASSERT_NE(at, std::string::npos) << key << ini;
        keptRectangle_ += ini.substr(at + 1, ini.find('\n', at + 1) - at);
    }
    // Nothing to offer from the first run's pages: the second starts as the first did.
    for (const char* list : {"LastVisit.ini", "Visiting.ini"})
        std::filesystem::remove(dir_ / "User" / list);
    EngineAppTest::SetUp();
    ASSERT_TRUE(load(server_.url("/page.html")));
    ASSERT_NO_FATAL_FAILURE(openCollector());
    EXPECT_EQ(window()->edit(CollectorPage::Text)->toPlainText(), QStringLiteral("first note\nsecond line"));
    EXPECT_EQ(window()->geometry(), QRect(40, 50, 500, 300));
    // The key again hides it.
    pressCollectorKey();
    EXPECT_TRUE(waitUntil([&] { return !window()->isVisible(); }, 3000));
}

TEST_F(Collector, LinkAndTextDraggedFromThePageLandOnTheTextPage) {
    ASSERT_NO_FATAL_FAILURE(openCollector());
    ASSERT_NO_FATAL_FAILURE(dragToCollector(centreOf("link")));
    const QString link =
        QStringLiteral("target link => ") + server_.url("/target.html") + QStringLiteral("\n\n");
    EXPECT_TRUE(waitUntil([&] { return window()->edit(CollectorPage::Text)->toPlainText() == link; }, 3000))
        << window()->edit(CollectorPage::Text)->toPlainText().toStdString();
    // The page did not follow the drop.
    EXPECT_EQ(frame_->manager().TabCount(), 1);
    EXPECT_EQ(server_.requestCount("/target.html"), 0);

    // A selected word, newest entry on top.
    ASSERT_TRUE(load(server_.url("/page.html")));
    evalMainWorld(frame_->activeWebPage(),
                  "getSelection().selectAllChildren(document.getElementById('words'))");
    ASSERT_NO_FATAL_FAILURE(dragToCollector(centreOf("words")));
    EXPECT_TRUE(waitUntil(
        [&] {
            return window()->edit(CollectorPage::Text)->toPlainText() ==
                   QStringLiteral("collectedword\n\n") + link;
        },
        3000))
        << window()->edit(CollectorPage::Text)->toPlainText().toStdString();
}

TEST_F(Collector, TheScriptPageRunsTheSelectedScriptInTheServedPage) {
    ASSERT_NO_FATAL_FAILURE(openCollector());
    clickButton(61270);
    EXPECT_EQ(window()->current(), CollectorPage::Script);
    QPlainTextEdit* scripts = window()->edit(CollectorPage::Script);
    // The kept scripts of a fresh profile.
    EXPECT_TRUE(scripts->toPlainText().contains(QStringLiteral("document.links.length")));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == scripts; }, 3000));
    // Everything replaced by one script typed in, then selected by keys and run by the bar's button.
    QTest::keyClick(scripts, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(scripts, Qt::Key_Delete);
    QTest::keyClicks(scripts,
                     QStringLiteral("<script>document.title = 'ran ' + document.links.length;</script>"));
    QTest::keyClick(scripts, Qt::Key_A, Qt::ControlModifier);
    clickButton(61213);
    EXPECT_TRUE(waitUntil([&] { return frame_->activeWebPage()->title() == QStringLiteral("ran 1"); }, 5000))
        << frame_->activeWebPage()->title().toStdString();
}

TEST_F(Collector, ADoubleClickOnAnOutputLineOpensTheAddressBesideIt) {
    feature().AddToCollector("页面已保存 => /tmp/saved.htm <= " + server_.url("/target.html").toStdString(),
                             12);
    ASSERT_NO_FATAL_FAILURE(openCollector());
    EXPECT_EQ(window()->current(), CollectorPage::Output);
    QPlainTextEdit* output = window()->edit(CollectorPage::Output);
    // Right of " <= ": the page's address.
    const QString line = output->document()->firstBlock().text();
    QTextCursor c(output->document());
    c.setPosition(static_cast<int>(line.indexOf(QStringLiteral("/target.html"))));
    const QPoint at = output->cursorRect(c).center();
    QTest::mouseDClick(output->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/target.html") == 1; }, 5000));
}

TEST_F(Collector, AnImageDraggedOntoItIsSavedOnceAndLogged) {
    ASSERT_TRUE(waitUntil(
        [&] { return evalMainWorld(frame_->activeWebPage(), "document.images[0].complete").toBool(); }));
    ASSERT_NO_FATAL_FAILURE(openCollector());
    std::vector<QString> saved;
    QObject::connect(&feature(), &CollectorFeature::imageSaved,
                     [&](const QString& f) { saved.push_back(f); });
    ASSERT_NO_FATAL_FAILURE(dragToCollector(centreOf("pic")));
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }, 5000));
    // Into the site's own folder ("ImgCateWithSite" is on by default): a numeric host keeps its port.
    const auto site = dir_.path() / "pics" / ("127.0.0.1_" + std::to_string(server_.serverPort()));
    const auto file = site / "sun.png";
    EXPECT_EQ(saved[0].toStdString(), file.string());
    EXPECT_EQ(TempDir::readFile(file), tarnel::test::pngImage(Qt::red).toStdString());
    EXPECT_EQ(window()->current(), CollectorPage::Output);
    EXPECT_EQ(window()->edit(CollectorPage::Output)->toPlainText().toStdString(),
              "图片已保存 => " + file.string() + " <= " + server_.url("/page.html").toStdString() + "\n");

    // The same picture again is found by its bytes; another one under the same name gets "[1]".
    ASSERT_TRUE(load(server_.url("/page.html")));
    ASSERT_TRUE(waitUntil(
        [&] { return evalMainWorld(frame_->activeWebPage(), "document.images[0].complete").toBool(); }));
    ASSERT_NO_FATAL_FAILURE(dragToCollector(centreOf("pic")));
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 2; }, 5000));
    EXPECT_EQ(saved[1].toStdString(), file.string());
    server_.serve("/img/sun.png", tarnel::test::pngImage(Qt::blue), "image/png");
    ASSERT_TRUE(load(server_.url("/page.html")));
    ASSERT_TRUE(waitUntil(
        [&] { return evalMainWorld(frame_->activeWebPage(), "document.images[0].complete").toBool(); }));
    ASSERT_NO_FATAL_FAILURE(dragToCollector(centreOf("pic")));
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 3; }, 5000));
    EXPECT_EQ(saved[2].toStdString(), (site / "sun[1].png").string());
    EXPECT_EQ(TempDir::readFile(site / "sun[1].png"), tarnel::test::pngImage(Qt::blue).toStdString());
}

TEST_F(Collector, TheDragMenusItemPutsTheLinkOnTheTextPage) {
    // A link dragged left shows the link menu (the default choice for that direction).
    ASSERT_NO_FATAL_FAILURE(dragInPage(centreOf("link"), QPoint(-15, 5)));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragLink"));
        return menu && menu->isVisible();
    }));
    QAction* toCollector = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 33193)
            toCollector = a;
    ASSERT_TRUE(toCollector);
    ASSERT_TRUE(toCollector->isEnabled());
    // Chosen by its key in the menu, as a person would.
    menu->setActiveAction(toCollector);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(window());
    EXPECT_TRUE(waitUntil(
        [&] {
            return window()->edit(CollectorPage::Text)->toPlainText() ==
                   QStringLiteral("target link => ") + server_.url("/target.html") + QStringLiteral("\n\n");
        },
        3000))
        << window()->edit(CollectorPage::Text)->toPlainText().toStdString();
    EXPECT_EQ(window()->current(), CollectorPage::Text);
}
