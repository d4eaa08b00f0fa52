// Drags inside a real page: the left button goes down and moves on the engine's own widget (the focus proxy
// of the page's view) until the engine starts its drag, and the drop arrives at that widget with the data
// the engine's drag carries. Runs offscreen and under a window system (xvfb-run with QT_QPA_PLATFORM=xcb).
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "input/qt/DragCommands.h"
#include "input/qt/DragFeature.h"
#include "input/qt/MouseProp.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/CollectorFeature.h"
#include "tools/qt/CollectorWindow.h"
#include "view/PageRecord.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace tarnel;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {


// Catches the drag the engine starts and keeps a copy of what it carries: from the toolkit's first drag
// enter on a window system, or, offscreen, when the toolkit deletes the drag right after starting it (no
// loop runs there) and its data is still whole.
class DragCatcher : public QObject {
  public:
    DragCatcher() { qApp->installEventFilter(this); }
    ~DragCatcher() override { qApp->removeEventFilter(this); }
    int started = 0;
    std::unique_ptr<QMimeData> mime;
    Qt::DropActions actions;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (mime)
            return false;
        if (event->type() == QEvent::DeferredDelete) {
            if (auto* drag = qobject_cast<QDrag*>(watched); drag && drag->mimeData())
                keep(drag->mimeData(), drag->supportedActions());
        } else if (event->type() == QEvent::DragEnter) {
            auto* enter = static_cast<QDragEnterEvent*>(event);
            if (enter->source())
                keep(enter->mimeData(), enter->possibleActions());
        }
        return false;
    }

  private:
    void keep(const QMimeData* data, Qt::DropActions offered) {
        ++started;
        mime = std::make_unique<QMimeData>();
        for (const QString& f : data->formats())
            mime->setData(f, data->data(f));
        actions = offered;
    }
};

class Drags : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        server_.serve(
            "/drag.html",
            "<html><title>Drag</title><body style='margin:0;font:30px sans-serif'>"
            "<a id=link href='/target.html' style='position:absolute;left:20px;top:20px'>target link</a>"
            "<span id=words style='position:absolute;left:20px;top:120px'>tarnelword</span>"
            "<a id=ftp href='ftp://ftp.example.org/pub/f.txt' style='position:absolute;left:20px;top:420px'>"
            "ftp link</a>"
            "<span id=script style='position:absolute;left:20px;top:320px'>javascript:document.title="
            "'owned'</span>"
            "<img id=pic src='/pic.png' style='position:absolute;left:20px;top:200px;width:80px;"
            "height:60px'></body></html>");
        server_.serve("/target.html", "<html><title>Target</title>target</html>");
        server_.serve("/search", "<html><title>Results</title>results</html>");
        server_.serve("/pic.png", tarnel::test::pngImage(Qt::red), "image/png");
        tarnel::test::TempDir::writeFile(
            dir_ / "User" / "SearchEngine.ini",
            "[SearchEngine]\nN0=Local\nS0=" + server_.url("/search?q=%s").toStdString() + "\nC0=1\n");
        tarnel::test::TempDir::writeFile(dir_ / "groups" / "news.cgp",
                                         "[Group]\nname0=A\nurl0=http://a.example/\n");
        tarnel::test::TempDir::writeFile(dir_ / "groups" / "order.txt", "news.cgp\r\n");
        // The FTP program: writes the address it was given.
        tarnel::test::TempDir::writeFile(dir_ / "ftp.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" +
                                                              (dir_ / "ftp.args").string() + "'\n");
        std::filesystem::permissions(dir_ / "ftp.sh", std::filesystem::perms::owner_all);
        EngineAppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(reload());
        feature_ = frame_->findChild<DragFeature*>();
        ASSERT_TRUE(feature_);
    }
    void reload() {
        ASSERT_TRUE(load(server_.url("/drag.html")));
        ASSERT_TRUE(waitUntil(
            [&] { return evalMainWorld(frame_->activeWebPage(), "document.images[0].complete").toBool(); }));
    }
    std::string extraSettings() const override {
        return "ImagePath=" + (dir_.path() / "pics").string() +
               "/\nDefaultDirSort=" + (dir_.path() / "sorted").string() +
               "/\n[FtpOpen]\nFtpOpenType=2\nFtpExePath=" + (dir_.path() / "ftp.sh").string() + "\n";
    }
    // Answers the next modal dialog: sets the text of its editor (when given) and presses OK.
    static void answerInput(const QString& text, QString* prompt = nullptr) {
        QTimer::singleShot(200, [text, prompt] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            if (prompt)
                for (QLabel* l : dialog->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        *prompt = l->text();
            if (auto* edit = dialog->findChild<QPlainTextEdit*>(); edit && !text.isNull())
                edit->setPlainText(text);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    }

    QWidget* surface() { return frame_->activeChild()->control().view()->focusProxy(); }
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
        QWidget* w = surface();
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void dropEvent(QWidget* w, QEvent::Type type, QPoint at, const QMimeData* mime,
                          Qt::DropActions actions, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (type == QEvent::Drop) {
            QDropEvent e(QPointF(at), actions, mime, Qt::NoButton, mods);
            QCoreApplication::sendEvent(w, &e);
        } else {
            QDragMoveEvent e(at, actions, mime, Qt::LeftButton, mods, type);
            QCoreApplication::sendEvent(w, &e);
        }
    }
    // A left-button drag from one point to another with real pointer events on the engine's widget. On a
    // window system the engine's drag runs the toolkit's drag loop, which takes the same events and
    // delivers the enter, moves and drop itself. Offscreen there is no loop (the drag ends at once): the
    // enter, move and drop it would deliver are sent to the same widget with the engine's own data.
    void drag(QPoint from, QPoint to, int holdMs = 0) {
        DragCatcher catcher;
        // A press soon after the last one would be the second click of a double click, which drags nothing.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QTest::qWait(150 + holdMs); // the program learns what lies under the press
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // The moves come from a timer: they must keep coming while the loop runs inside the engine.
            int step = 0;
            QTimer stepper;
            QObject::connect(&stepper, &QTimer::timeout, [&] {
                if (++step <= 10) {
                    mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::NoButton, Qt::LeftButton);
                    return;
                }
                stepper.stop();
                mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            });
            stepper.start(40);
            ASSERT_TRUE(waitUntil([&] { return catcher.mime != nullptr && !stepper.isActive(); }, 5000))
                << "the engine started no drag";
        } else {
            for (int step = 1; step <= 10 && !catcher.mime; ++step) {
                mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::NoButton, Qt::LeftButton);
                QTest::qWait(30);
            }
            ASSERT_TRUE(waitUntil([&] { return catcher.mime != nullptr; }, 5000))
                << "the engine started no drag";
            QWidget* w = surface();
            dropEvent(w, QEvent::DragEnter, from + (to - from) / 2, catcher.mime.get(), catcher.actions);
            dropEvent(w, QEvent::DragMove, to, catcher.mime.get(), catcher.actions);
            dropEvent(w, QEvent::Drop, to, catcher.mime.get(), catcher.actions);
            // The button comes up where the drag ended.
            mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        }
        dragStarted_ = catcher.started;
        lastMime_ = std::move(catcher.mime);
        lastActions_ = catcher.actions;
    }
    int tabCount() { return frame_->manager().TabCount(); }
    std::string activeUrl() {
        const PageRecord* r = frame_->manager().Page(frame_->manager().ActivePage());
        return r ? r->url : std::string();
    }
    bool statusShows(const QString& start) {
        for (QLabel* l : frame_->statusBar()->findChildren<QLabel*>())
            if (l->text().startsWith(start))
                return true;
        return frame_->statusBar()->currentMessage().startsWith(start);
    }

    LocalHttpServer server_;
    DragFeature* feature_ = nullptr;
    int dragStarted_ = 0;
    std::unique_ptr<QMimeData> lastMime_;
    Qt::DropActions lastActions_;
};

} // namespace

TEST_F(Drags, LinkDraggedRightOpensInANewPage) {
    drag(centreOf("link"), centreOf("link") + QPoint(150, -20));
    EXPECT_EQ(dragStarted_, 1);
    ASSERT_TRUE(lastMime_);
    // The engine's drag of a link: its address as the URL, its words as the text.
    ASSERT_EQ(lastMime_->urls().size(), 1);
    EXPECT_EQ(lastMime_->urls().front(), QUrl(server_.url("/target.html")));
    EXPECT_EQ(lastMime_->text(), QStringLiteral("target link"));
    // What lay under the press, as the program's own script world read it from the page.
    const DragState& state = feature_->commands().state();
    EXPECT_TRUE(state.hit.known);
    EXPECT_EQ(state.hit.link, server_.url("/target.html").toStdString());
    EXPECT_EQ(state.hit.linkTitle, "target link");
    EXPECT_EQ(state.kind, DragKind::Link);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/target.html") == 1 && tabCount() == 2; }));
    // The page the link was dragged in stays where it was; the engine did not follow the drop.
    EXPECT_EQ(frame_->manager().Page(frame_->manager().PageAtTab(0))->url,
              server_.url("/drag.html").toStdString());
    EXPECT_EQ(frame_->manager().Page(frame_->manager().PageAtTab(1))->url,
              server_.url("/target.html").toStdString());

    // The same link dragged again: the duplicate filter brings the page that shows it forward instead.
    frame_->manager().ActivatePage(frame_->manager().PageAtTab(0));
    ASSERT_NO_FATAL_FAILURE(reload());
    const int tabs = tabCount();
    drag(centreOf("link"), centreOf("link") + QPoint(150, -20));
    EXPECT_TRUE(waitUntil([&] { return activeUrl() == server_.url("/target.html").toStdString(); }));
    EXPECT_EQ(tabCount(), tabs);
    EXPECT_EQ(server_.requestCount("/target.html"), 1);
}

TEST_F(Drags, SelectedWordDraggedRightIsSearchedFor) {
    evalMainWorld(frame_->activeWebPage(),
                  "getSelection().selectAllChildren(document.getElementById('words'))");
    drag(centreOf("words"), centreOf("words") + QPoint(200, 10));
    ASSERT_TRUE(lastMime_);
    EXPECT_EQ(lastMime_->text(), QStringLiteral("tarnelword"));
    EXPECT_TRUE(feature_->commands().state().hit.inSelection);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/search?q=tarnelword") == 1; }));
    EXPECT_EQ(tabCount(), 2);
}

TEST_F(Drags, ImageDraggedDownIsSavedOnceIntoTheImagesFolder) {
    std::vector<QString> saved;
    QObject::connect(&feature_->commands(), &DragCommands::imageSaved,
                     [&](const QString& f) { saved.push_back(f); });
    drag(centreOf("pic"), centreOf("pic") + QPoint(5, 120));
    ASSERT_TRUE(lastMime_);
    // The engine's drag of an image: its address, no text, and every action offered.
    EXPECT_TRUE(lastMime_->text().isEmpty());
    EXPECT_EQ(lastActions_, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
    const auto file = dir_.path() / "pics" / "pic.png";
    EXPECT_EQ(saved[0].toStdString(), file.string());
    EXPECT_EQ(tarnel::test::TempDir::readFile(file), tarnel::test::pngImage(Qt::red).toStdString());
    EXPECT_TRUE(statusShows(QStringLiteral("图片已保存 => ")));

    // The same picture again is reported as there already; a different one of the same name gets "[1]".
    // (The engine starts a second drag in a page only after a real drag loop has ended, which this
    // platform does not run: each drag gets a fresh page.)
    ASSERT_NO_FATAL_FAILURE(reload());
    drag(centreOf("pic"), centreOf("pic") + QPoint(-5, 120));
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 2; }));
    EXPECT_TRUE(statusShows(QStringLiteral("图片已存在 => ")));
    server_.serve("/pic.png", tarnel::test::pngImage(Qt::blue), "image/png");
    ASSERT_NO_FATAL_FAILURE(reload());
    drag(centreOf("pic"), centreOf("pic") + QPoint(0, 120));
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 3; }));
    EXPECT_EQ(saved[2].toStdString(), (dir_.path() / "pics" / "pic[1].png").string());
    EXPECT_EQ(tarnel::test::TempDir::readFile(dir_.path() / "pics" / "pic[1].png"),
              tarnel::test::pngImage(Qt::blue).toStdString());
}

TEST_F(Drags, LinkDraggedLeftShowsTheLinkMenuWhoseItemsWork) {
    drag(centreOf("link"), centreOf("link") + QPoint(-15, 5));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragLink"));
        return menu && menu->isVisible();
    }));
    QAction* copy = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 33183)
            copy = a;
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    menu->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), server_.url("/target.html"));
    EXPECT_EQ(tabCount(), 1);
}

TEST_F(Drags, ScriptTextDraggedToOpenIsRefusedWithAMessage) {
    evalMainWorld(frame_->activeWebPage(),
                  "getSelection().selectAllChildren(document.getElementById('script'))");
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shown = box->text();
                box->accept();
            }
    });
    poll.start(50);
    drag(centreOf("script") + QPoint(-100, 0), centreOf("script") + QPoint(100, 0));
    EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_EQ(shown, QStringLiteral("无效的地址!"));
    QTest::qWait(300);
    EXPECT_EQ(frame_->activeWebPage()->title(), QStringLiteral("Drag"));
    EXPECT_EQ(tabCount(), 1);
}

TEST_F(Drags, AddressBoxDropOpensSearchesOrRefusesByKeys) {
    auto* box = frame_->findChild<QComboBox*>("address");
    ASSERT_TRUE(box);
    QLineEdit* edit = box->lineEdit();
    auto dropText = [&](const QString& text, Qt::KeyboardModifiers mods) {
        QMimeData mime;
        mime.setText(text);
        const QPoint at = edit->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, mods);
        QApplication::sendEvent(edit, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, mods);
        QApplication::sendEvent(edit, &dropped);
    };
    // A script is refused with or without keys.
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)})
        dropText(QStringLiteral(" javascript:document.title='owned'"), mods);
    // Ctrl searches with the chosen engine; no key opens the address.
    dropText(QStringLiteral("droppedword"), Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/search?q=droppedword") == 1; }));
    dropText(server_.url("/target.html"), Qt::NoModifier);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/target.html") == 1; }));
    // Shift only fills the box.
    dropText(QStringLiteral("onlytyped"), Qt::ShiftModifier);
    QTest::qWait(300);
    EXPECT_EQ(edit->text(), QStringLiteral("onlytyped"));
    EXPECT_EQ(server_.requestCountWithPrefix("/search?q=onlytyped"), 0);
    EXPECT_EQ(frame_->manager().Page(frame_->manager().PageAtTab(0))->title, "Drag");
}

TEST_F(Drags, TheOptionsPageChoosesAutoSaveForTextDraggedDownAndSavesNumberTheFiles) {
    bool done = false;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* page = dialog->findChild<CMouseProp*>();
        QComboBox* textDown = nullptr;
        for (QComboBox* c : page ? page->findChildren<QComboBox*>() : QList<QComboBox*>())
            if (c->property("ctrlId").toInt() == 1179)
                textDown = c;
        if (textDown && textDown->count() == 17) {
            EXPECT_EQ(textDown->currentIndex(), 9); // the stored default: save with a dialog
            EXPECT_EQ(textDown->itemText(10), QStringLiteral("Auto Save Text"));
            textDown->setCurrentIndex(10);
            done = true;
        }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(frame_->runCommand(cmd::Options));
    ASSERT_TRUE(done);
    EXPECT_NE(tarnel::test::TempDir::readFile(dir_ / "User" / "Tarnel.ini").find("TextDown=10"),
              std::string::npos);

    evalMainWorld(frame_->activeWebPage(),
                  "getSelection().selectAllChildren(document.getElementById('words'))");
    std::vector<QString> saved;
    QObject::connect(&feature_->commands(), &DragCommands::textSaved,
                     [&](const QString& f) { saved.push_back(f); });
    drag(centreOf("words"), centreOf("words") + QPoint(10, 150));
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
    EXPECT_EQ(saved[0].toStdString(), (dir_.path() / "sorted" / "Drag.txt").string());
    EXPECT_EQ(tarnel::test::TempDir::readFile(dir_.path() / "sorted" / "Drag.txt"), "tarnelword");
    EXPECT_TRUE(statusShows(QStringLiteral("文本已保存 => ")));
    // The same text saved again from the same page does not replace the first file.
    ASSERT_TRUE(frame_->runCommand(cmd::DragAutoSaveText));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].toStdString(), (dir_.path() / "sorted" / "Drag[1].txt").string());
    EXPECT_EQ(tarnel::test::TempDir::readFile(dir_.path() / "sorted" / "Drag.txt"), "tarnelword");
}

TEST_F(Drags, TheImageMenuAddsTheImageToTheContentFilterList) {
    // Left opens the image menu; its filter item asks for the pattern with the image's address.
    drag(centreOf("pic"), centreOf("pic") + QPoint(-60, 0));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragImage"));
        return menu && menu->isVisible();
    }));
    for (QAction* a : menu->actions()) {
        if (a->data().toInt() != 0) {
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        }
    }
    menu->close();
    QString prompt;
    answerInput(QString(), &prompt);
    ASSERT_TRUE(frame_->runCommand(cmd::DragAddToFilter));
    EXPECT_EQ(prompt, QStringLiteral("将该地址添加到页面内容过滤列表(可使用通配符 * ):"));
    const std::string filterIni = tarnel::test::TempDir::readFile(dir_ / "User" / "Filter.ini");
    EXPECT_NE(filterIni.find(server_.url("/pic.png").toStdString()), std::string::npos) << filterIni;
}

TEST_F(Drags, ALinkHeldLongerThanThreeSecondsOpensWhateverItsDirectionSays) {
    // Left would show the link menu; held long, the link opens instead.
    drag(centreOf("link"), centreOf("link") + QPoint(-60, 0), 3100);
    EXPECT_TRUE(waitUntil([&] { return server_.requestCount("/target.html") == 1 && tabCount() == 2; }));
    QMenu* menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragLink"));
    EXPECT_FALSE(menu && menu->isVisible());
}

TEST_F(Drags, TheLinkMenuAddsTheDraggedLinkToAGroup) {
    drag(centreOf("link"), centreOf("link") + QPoint(-15, 5));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragLink"));
        return menu && menu->isVisible();
    }));
    QAction* addToNews = nullptr;
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            for (QAction* item : sub->actions())
                if (item->data().toInt() == 24832) // add to the first group
                    addToNews = item;
    ASSERT_TRUE(addToNews);
    EXPECT_TRUE(addToNews->isEnabled());
    menu->close();
    answerInput(QString());
    addToNews->trigger();
    const std::string group = tarnel::test::TempDir::readFile(dir_ / "groups" / "news.cgp");
    EXPECT_NE(group.find("url1=" + server_.url("/target.html").toStdString()), std::string::npos) << group;
    EXPECT_NE(group.find("name1=target link"), std::string::npos) << group;
    // The page the link was in is not what was added.
    EXPECT_EQ(group.find("drag.html"), std::string::npos) << group;
}

TEST_F(Drags, TheLinkMenuAddsTheDraggedLinkToTheFavorites) {
    drag(centreOf("link"), centreOf("link") + QPoint(-15, 5));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragLink"));
        return menu && menu->isVisible();
    }));
    QAction* add = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 33191)
            add = a;
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isEnabled());
    menu->close();
    QTimer::singleShot(200, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    add->trigger();
    const auto file = dir_.path() / "Favorites" / "target link.url";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(tarnel::test::TempDir::readFile(file),
              "[InternetShortcut]\r\nURL=" + server_.url("/target.html").toStdString() + "\r\n");
}

namespace {
// The item of a drag menu with that command, chosen by its key as a person would.
bool chooseInDragMenu(QMenu* menu, int id) {
    for (QAction* a : menu->actions())
        if (a->data().toInt() == id && a->isEnabled()) {
            menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
    return false;
}
} // namespace

TEST_F(Drags, TheLinkMenuHandsAnFtpLinkToTheFtpProgram) {
    drag(centreOf("ftp"), centreOf("ftp") + QPoint(-15, 5));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragLink"));
        return menu && menu->isVisible();
    }));
    ASSERT_TRUE(chooseInDragMenu(menu, cmd::DragOpenFtp));
    EXPECT_TRUE(waitUntil([&] {
        return tarnel::test::TempDir::readFile(dir_ / "ftp.args") == "ftp://ftp.example.org/pub/f.txt";
    }));
}

TEST_F(Drags, TheTextMenuPutsTheDraggedWordsInTheCollector) {
    evalMainWorld(frame_->activeWebPage(),
                  "getSelection().selectAllChildren(document.getElementById('words'))");
    drag(centreOf("words"), centreOf("words") + QPoint(-15, 5));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = frame_->findChild<QMenu*>(QStringLiteral("MenuDragText"));
        return menu && menu->isVisible();
    }));
    ASSERT_TRUE(chooseInDragMenu(menu, cmd::DragTextToCollector));
    CollectorWindow* window = frame_->feature<CollectorFeature>().window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(waitUntil(
        [&] {
            // Typed words are stamped with the time on a line of their own.
            return window->edit(CollectorPage::Text)
                ->toPlainText()
                .contains(QStringLiteral("\ntarnelword\n"));
        },
        5000))
        << window->edit(CollectorPage::Text)->toPlainText().toStdString();
}
