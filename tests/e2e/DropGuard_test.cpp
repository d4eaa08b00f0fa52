// Texts a page drags onto the tab bar, the address box or another page: white space the loader trims may
// not hide a scheme that would run script in the target page or load a document of the dropper's making.
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

// Every white-space character a URL parser may trim: U+0009-U+0020, U+00A0, U+1680, U+2000-U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000, U+FEFF.
QStringList spaces() {
    QStringList out;
    for (char16_t c = 0x09; c <= 0x20; ++c)
        out << QString(QChar(c));
    for (char16_t c : {0x00A0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF})
        out << QString(QChar(c));
    for (char16_t c = 0x2000; c <= 0x200A; ++c)
        out << QString(QChar(c));
    return out;
}

// What a hostile page drags: each refused scheme behind each space.
QStringList hostileTexts() {
    QStringList out;
    for (const QString& s : spaces())
        for (const char* t :
             {"javascript:document.title='owned'", "data:text/html,<title>owned</title>", "vbscript:x"})
            out << s + QString::fromLatin1(t);
    return out;
}

class DropGuard : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        EngineAppTest::SetUp();
        server_.serve("/victim.html", "<html><title>victim</title>v</html>");
        server_.serve("/other.html", "<html><title>other</title>o</html>");
        page_ = load(server_.url("/victim.html"));
        ASSERT_TRUE(page_);
    }
    // Sends a drop of mime to the widget at pos, after the enter a real drag begins with.
    static void drop(QWidget* target, QPoint pos, const QString& text, bool asUrl = false) {
        QMimeData mime;
        if (asUrl)
            mime.setData("text/uri-list", text.toUtf8() + "\r\n");
        else
            mime.setText(text);
        QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }
    // Nothing ran in the victim and nothing else opened.
    void expectUntouched() {
        QTest::qWait(500);
        EXPECT_EQ(page_->title(), QStringLiteral("victim"));
        EXPECT_EQ(page_->url().toString(), server_.url("/victim.html"));
        EXPECT_EQ(frame_->manager().TabCount(), 1);
    }

    LocalHttpServer server_;
    QWebEnginePage* page_ = nullptr;
};

} // namespace

TEST_F(DropGuard, TabBarRefusesHiddenSchemesAndOpensAnOrdinaryAddress) {
    auto* bar = frame_->findChild<CTabBar*>();
    ASSERT_TRUE(bar);
    const QPoint onTab = bar->tabRect(0).center();
    const QPoint onBar = QPoint(bar->width() - 5, bar->height() / 2);
    for (const QString& text : hostileTexts()) {
        drop(bar, onTab, text);
        drop(bar, onBar, text);
        drop(bar, onTab, text, true);
    }
    expectUntouched();
    // The same drop of an ordinary address still takes the tab there.
    drop(bar, onTab, QChar(0x3000) + server_.url("/other.html"));
    EXPECT_TRUE(waitUntil([&] { return page_->title() == QStringLiteral("other"); }));
}

TEST_F(DropGuard, AddressBoxTakesNoHiddenSchemeToRunOnEnter) {
    auto* box = frame_->findChild<QComboBox*>("address");
    ASSERT_TRUE(box);
    QLineEdit* edit = box->lineEdit();
    for (const QString& text : hostileTexts()) {
        edit->clear();
        drop(edit, edit->rect().center(), text);
        EXPECT_TRUE(edit->text().isEmpty()) << text.toStdString();
    }
    frame_->activateWindow();
    edit->setFocus();
    QTest::keyClick(frame_->windowHandle(), Qt::Key_Return);
    expectUntouched();
    // An ordinary address dropped there is typed in and goes on Enter.
    edit->clear();
    drop(edit, edit->rect().center(), server_.url("/other.html"));
    EXPECT_EQ(edit->text(), server_.url("/other.html"));
}

TEST_F(DropGuard, PageRefusesADroppedAddressWithAHiddenScheme) {
    QWidget* surface = frame_->activeChild()->control().view()->focusProxy();
    ASSERT_TRUE(surface);
    const QPoint mid = surface->rect().center();
    for (const QString& text : hostileTexts())
        drop(surface, mid, text, true);
    expectUntouched();
}
