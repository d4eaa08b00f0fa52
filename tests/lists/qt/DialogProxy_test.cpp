// The proxy dialog's item dialog: a new entry goes in after the chosen one, and empty fields keep it open.
#include "lists/qt/DialogProxy.h"
#include "platform/IniDocument.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tarnel;

namespace {
// Runs f on the next modal window once it is up.
void onNextModal(QWidget* current, std::function<void(QWidget*)> f) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, current, f] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == current)
            return;
        timer->stop();
        timer->deleteLater();
        f(w);
    });
    timer->start(20);
}
} // namespace

TEST(DialogProxy, AnEntryIsInsertedThroughTheItemDialogOnlyWithANameAndAnAddress) {
    ProxyLists lists = ProxyLists::load(IniDocument::parse("[Proxy]\nproxy1=a:1\nalias1=A\nCategoryName=S\n"),
                                        "<local>", {});
    DialogProxy dialog(lists, {}, false);
    dialog.show();
    auto* entries = dialog.findChild<QTreeWidget*>("entries");
    // The server group is third by default; pick the file's own group, first.
    dialog.findChild<QListWidget*>("categories")->setCurrentRow(0);
    entries->setCurrentItem(entries->topLevelItem(0));
    bool warned = false;
    onNextModal(&dialog, [&](QWidget* item) {
        item->findChild<QLineEdit*>("address")->setText(QStringLiteral("b:2"));
        // No name: a message, and the item dialog stays.
        onNextModal(item, [&](QWidget* box) {
            warned = qobject_cast<QMessageBox*>(box) != nullptr;
            static_cast<QDialog*>(box)->accept();
            item->findChild<QLineEdit*>("name")->setText(QStringLiteral("B"));
            QMetaObject::invokeMethod(
                item,
                [item] {
                    for (QPushButton* b : item->findChildren<QPushButton*>())
                        if (b->property("ctrlId").toInt() == 1)
                            b->click();
                },
                Qt::QueuedConnection);
        });
        for (QPushButton* b : item->findChildren<QPushButton*>())
            if (b->property("ctrlId").toInt() == 1)
                b->click();
    });
    dialog.findChild<QPushButton*>("insertEntry")->click();
    EXPECT_TRUE(warned);
    const auto& added = dialog.lists().categories()[0].entries;
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].name, "B");
    EXPECT_EQ(added[1].address, "b:2");
}
