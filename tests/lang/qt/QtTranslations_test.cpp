/*
 * Tests QtTranslations, which loads the toolkit's own catalogues for the chosen interface locale
 * and sets the default locale, so texts made by Qt itself, such as web page actions, MDI system
 * menus and message box buttons, follow the interface language. With no catalogues found, the page
 * actions fall back to the program's own strings, and a loaded language file can replace single
 * entries by string id. The installed translations last only as long as the object does, and
 * LayerReset restores the Lang singleton after the test that changes it.
 */
#include "lang/InterfaceLocale.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lang/qt/QtTranslations.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <map>

namespace tarnel {
namespace {

using test::TempDir;

// The page menu's entries as a new page makes them: the toolkit translates each action once, when the
// page first hands it out.
std::map<QWebEnginePage::WebAction, QString> pageActionTexts() {
    QWebEngineProfile profile;
    // The page is declared after its profile, so it is destroyed first; the texts are copied into
    // the map before both go away.
    QWebEnginePage page(&profile);
    std::map<QWebEnginePage::WebAction, QString> texts;
    for (auto a :
         {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Reload, QWebEnginePage::Copy,
          QWebEnginePage::Paste, QWebEnginePage::SelectAll, QWebEnginePage::OpenLinkInNewTab,
          QWebEnginePage::CopyLinkToClipboard, QWebEnginePage::SavePage, QWebEnginePage::ViewSource})
        texts[a] = page.action(a)->text();
    return texts;
}

// The destructor restores the Lang singleton even if an ASSERT leaves the test early.
struct LayerReset {
    ~LayerReset() {
        Lang::instance().SetLanguageActive(false);
        Lang::instance().LoadLanguageFile({});
    }
};

TEST(QtTranslations, TheToolkitsOwnTextsFollowTheChineseInterface) {
    QtTranslations translations;
    translations.install(InterfaceLocale::builtin());
    // The built-in locale loads both catalogues in this order and makes zh_CN the default locale.
    EXPECT_EQ(translations.loaded(),
              (std::vector<QString>{QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}));
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));

    const auto texts = pageActionTexts();
    EXPECT_EQ(texts.at(QWebEnginePage::Back), QStringLiteral("后退"));
    EXPECT_EQ(texts.at(QWebEnginePage::Reload), QStringLiteral("重新加载"));
    EXPECT_EQ(texts.at(QWebEnginePage::ViewSource), QStringLiteral("查看页面源代码"));

    // The page windows' system menu.
    QMdiArea area;
    QMdiSubWindow* window = area.addSubWindow(new QWidget);
    QStringList systemMenu;
    // The system menu comes from qtbase, so its entries show that catalogue at work; separators
    // are skipped.
    for (QAction* a : window->systemMenu()->actions())
        if (!a->isSeparator())
            systemMenu << a->text();
    EXPECT_EQ(systemMenu, (QStringList{"恢复(&R)", "移动(&M)", "大小(&S)", "最小化(&N)", "最大化(&X)",
                                       "置顶(&T)", "关闭(&C)"}));

    // A message box through the program's own path: title and standard buttons.
    QString title;
    QStringList buttons;
    // A zero-delay single shot fires only once LangMessageBox below is blocking in the box's event
    // loop, where the modal box can be found.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(
        LangMessageBox(nullptr, str::kAskQuit, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question),
        QMessageBox::No);
    EXPECT_EQ(title, QStringLiteral("Tarnel"));
    // Sorted so that the comparison does not depend on the order in which buttons() returns them.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"否(&N)", "是(&Y)"}));
}

TEST(QtTranslations, ThePageMenuFallsBackToTheProgramsStrings) {
    // No toolkit catalogue at all: the program's own texts still make the page menu Chinese.
    LayerReset reset;
    TempDir empty;
    {
        QtTranslations translations;
        // An empty directory as the catalogue path means no toolkit catalogue can load.
        translations.install(InterfaceLocale::builtin(), QString::fromStdString(empty.path().string()));
        EXPECT_TRUE(translations.loaded().empty());
        const auto texts = pageActionTexts();
        EXPECT_EQ(texts.at(QWebEnginePage::Back), QStringLiteral("后退"));
        EXPECT_EQ(texts.at(QWebEnginePage::CopyLinkToClipboard), QStringLiteral("复制链接地址"));
        EXPECT_EQ(texts.at(QWebEnginePage::SavePage), QStringLiteral("保存页面"));
    }

    // A language file replaces an entry by its string id, in any interface language; what it leaves out
    // stays the engine's own text in a non-Chinese interface.
    TempDir::writeFile(
        empty / "en.lng",
        "; x\r\n[Language]\r\nLocale=en_US\r\n[StringTable]\r\n62240=Go back\r\n62248=Select everything\r\n");
    Lang::instance().SetLanguageActive(true);
    ASSERT_TRUE(Lang::instance().LoadLanguageFile(empty / "en.lng"));
    QtTranslations translations;
    // The file's Locale=en_US becomes the interface locale; its two string ids replace Back and
    // Select All, while Forward, which the file leaves out, keeps the engine's English text.
    translations.install(InterfaceLocale::choose(Lang::instance().languageLocale()),
                         QString::fromStdString(empty.path().string()));
    const auto texts = pageActionTexts();
    EXPECT_EQ(texts.at(QWebEnginePage::Back), QStringLiteral("Go back"));
    EXPECT_EQ(texts.at(QWebEnginePage::SelectAll), QStringLiteral("Select everything"));
    EXPECT_EQ(texts.at(QWebEnginePage::Forward), QStringLiteral("Forward"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
}

TEST(QtTranslations, RemovedWithTheObject) {
    {
        QtTranslations translations;
        translations.install(InterfaceLocale::builtin());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }
    // Once the object is destroyed the translators are gone, and translate returns its source text
    // again.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
} // namespace tarnel
