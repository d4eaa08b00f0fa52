// Pictures of the user interface for a person to look at: the tab bar with thirty tabs in several rows in
// each tab style, and every page of the options dialog. Nothing is checked; compare the pictures by eye.
//
//     cmake --build build --target ui-shots
//     QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 build/bench/ui-shots DIR
//
// writes DIR/tabbar-flat-bottom.png, tabbar-normal-top.png, tabbar-buttons-top.png and options-N.png (one
// per options page, in the dialog's order) on a throw-away profile.
#include "app/CommandLine.h"
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/TabIcon.h"
#include "frame/TabLayout.h"
#include "frame/qt/OptionsDialog.h"
#include "frame/qt/TabBar.h"
#include "main/qt/Composition.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <map>

#include <cstdio>
#include <memory>

namespace {

using namespace tarnel;

bool save(QWidget& widget, const QDir& dir, const QString& file) {
    const bool ok = widget.grab().save(dir.filePath(file));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(dir.filePath(file)));
    return ok;
}

bool tabBarShots(const QDir& dir) {
    struct Variant {
        const char* file;
        int style;
        int pos;
    };
    const Variant variants[] = {{"tabbar-flat-bottom.png", kTabStyleFlat, 0},
                                {"tabbar-normal-top.png", kTabStyleNormal, 1},
                                {"tabbar-buttons-top.png", kTabStyleButtons, 1}};
    bool ok = true;
    for (const Variant& v : variants) {
        SettingsStore settings;
        settings.set(SettingKey::TabStyle, v.style);
        settings.set(SettingKey::TabPos, v.pos);
        settings.set(SettingKey::MultiLineTab, 1);
        settings.set(SettingKey::AutoTab, 1);
        // Wide enough for 15 tabs of 80 pixels a row: two rows with readable titles.
        settings.set(SettingKey::MinTabWidth, 80);
        settings.set(SettingKey::MaxTabWidth, 150);
        QWidget window;
        window.resize(1210, 240);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new CTabBar(settings);
        std::map<quint64, TabFace> faces;
        bar->setTabSource([&faces](quint64 page) { return faces.at(page); });
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        page->setPalette(QPalette(Qt::white));
        layout->addWidget(v.pos ? static_cast<QWidget*>(bar) : page, v.pos ? 0 : 1);
        layout->addWidget(v.pos ? page : static_cast<QWidget*>(bar), v.pos ? 1 : 0);
        const QStringList titles = {"Example Domain", "新闻中心 - 首页",
                                    "A very long page title that never fits", "about:blank",
                                    "Search results"};
        // Every state icon the bar draws: plain, the loading phases, then the page states.
        const int icons[] = {
            tabicon::kPlain,         tabicon::kLoadStarted, tabicon::kLoadRequested,  2,
            tabicon::kLoadLastPhase, tabicon::kLocked,      tabicon::kLoadedInactive, tabicon::kProtected,
            tabicon::kSaved,         tabicon::kRead,        tabicon::kMarked};
        for (int i = 0; i < 30; ++i) {
            faces[static_cast<quint64>(i)] =
                TabFace{QString("%1-%2").arg(i + 1).arg(titles[i % 5]), {}, icons[i % 11], false};
            bar->insertPageTab(i, static_cast<quint64>(i));
        }
        bar->selectQuietly(7);
        window.show();
        QApplication::processEvents();
        ok = save(window, dir, QString::fromLatin1(v.file)) && ok;
    }
    return ok;
}

bool optionsShots(const QDir& dir) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return false;
    QDir(profile.path()).mkpath(QStringLiteral("User"));
    QFile ini(QDir(profile.path()).filePath(QStringLiteral("User/Tarnel.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Settings]\nConfirmExit=0\nSilent=1\nZoomed=0\n") < 0)
        return false;
    ini.close();
    CommandLine cl;
    cl.profileDir = profile.path().toStdString();
    auto app = std::make_unique<CTarnelApp>(cl, makeMainFrame);
    if (!app->InitInstance())
        return false;
    QCoreApplication::processEvents(); // the queued second start-up phase
    bool ok = true;
    {
        OptionsDialog dlg(*app);
        dlg.show();
        auto* list = dlg.findChild<QListWidget*>();
        for (int i = 0; list && i < dlg.pageCount(); ++i) {
            list->setCurrentRow(i);
            QCoreApplication::processEvents();
            ok = save(dlg, dir, QStringLiteral("options-%1.png").arg(i)) && ok;
        }
        dlg.reject();
    }
    if (app->mainFrame() && app->mainFrame()->isVisible())
        app->mainFrame()->closeUnattended();
    app->ExitInstance();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    tarnel::prepareTarnelProcess();
    QApplication qapp(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const bool tabs = tabBarShots(dir);
    const bool options = optionsShots(dir);
    return tabs && options ? 0 : 1;
}
