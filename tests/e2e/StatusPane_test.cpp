// The status bar's information pane in the whole program.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "chrome/SystemFigures.h"
#include "chrome/qt/StatusPane.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "support/qt/EngineAppTest.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::waitUntil;

namespace {

class StatusPaneRun : public tarnel::test::EngineAppTest {
  protected:
    std::string extraSettings() const override { return "StatusDispFormat=I|J|L|K|[D:E:F]|xZyV\n"; }
    // The pane is looked up by its object name on each call, not cached.
    QLabel* pane() { return frame_->statusBar()->findChild<QLabel*>("statusInfo"); }
};

} // namespace

TEST_F(StatusPaneRun, ShowsTheFormatsFieldsAndKeepsItsWidthWhileTheLengthStays) {
    ASSERT_TRUE(pane());
    const QRegularExpression form(
        QStringLiteral(R"(^(\d+)\|0\|(\d+)M\|(\d+\.\d+\.\d+\.\d+)\|\[\d\d:\d\d:\d\d\]\|xy$)"));
    // The first text may be made before the start page's tab exists; the next tick counts it.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QRegularExpressionMatch m = form.match(pane()->text());
            // The first field must equal TabCount, not just be a number.
            return m.hasMatch() && m.captured(1).toInt() == frame_->manager().TabCount();
        },
        5000))
        << pane()->text().toStdString();
    EXPECT_TRUE(pane()->isVisible());

    const QRegularExpressionMatch m = form.match(pane()->text());
    EXPECT_EQ(m.captured(3).toStdString(), chooseLocalAddress(readInterfaceAddresses()));
    const long long shownMiB = m.captured(2).toLongLong();
    const long long nowMiB = memAvailableMiB(readSystemFile("/proc/meminfo").value_or("")).value_or(-1);
    // Memory is allowed 20% of the current figure plus 64 MiB. For example, 4000 MiB available
    // allows a difference of up to 864.
    EXPECT_NEAR(static_cast<double>(shownMiB), static_cast<double>(nowMiB), nowMiB * 0.2 + 64);

    // The clock moves on by the frame's own timer; the width stays while the length does.
    const QString before = pane()->text();
    const int width = pane()->width();
    // The clock changes the text within 3 s. Width is compared only when the length is unchanged,
    // because a field such as the memory figure can change its number of digits.
    ASSERT_TRUE(waitUntil([&] { return pane()->text() != before; }, 3000));
    if (pane()->text().size() == before.size()) {
        EXPECT_EQ(pane()->width(), width);
    }

    // A longer text widens the pane.
    app_->settings().set(SettingKey::StatusDispFormat, std::string("I|J|L|K|[D:E:F]|xZyV and more"));
    // refresh() is called directly so the new format shows without waiting for the timer. The pane
    // must grow to fit the longer text.
    frame_->feature<StatusPane>().refresh();
    EXPECT_TRUE(pane()->text().endsWith(QStringLiteral("xy and more")));
    EXPECT_GT(pane()->width(), width);

    // A new page counts at the next tick.
    const int pages = frame_->manager().TabCount();
    // A new blank page must raise the first field by one at a later tick.
    frame_->runCommand(cmd::NewBlankPage);
    ASSERT_TRUE(waitUntil([&] { return pane()->text().startsWith(QString::number(pages + 1) + "|"); }, 3000))
        << pane()->text().toStdString();
}

TEST_F(StatusPaneRun, TheOptionsPageShowsWhatATypedFormatGivesAndOkPutsItInThePane) {
    ASSERT_TRUE(pane());
    QString preview;
    // The timer is armed before runCommand, which is expected to return only once the dialog
    // closes. After 200 ms the lambda drives the open modal dialog.
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* format = dialog->findChild<QLineEdit*>("statusFormat");
        auto* shown = dialog->findChild<QLabel*>("statusPreview");
        // If a field is missing, the dialog is rejected so runCommand returns and the checks below
        // fail instead of hanging.
        if (!format || !shown)
            return dialog->reject();
        for (int i = 0; i < dialog->pageCount(); ++i)
            if (dialog->page(i)->isAncestorOf(format))
                dialog->showPage(i);
        format->setFocus();
        // selectAll makes the typed text replace the current format.
        format->selectAll();
        QTest::keyClicks(format, QStringLiteral("I pages, VJ blocked"));
        // The preview is read right after typing. "VJ blocked" becomes "0 blocked" because V gives
        // nothing and J gives 0.
        preview = shown->text();
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    ASSERT_TRUE(frame_->runCommand(cmd::Options));
    const QString expected = QStringLiteral("%1 pages, 0 blocked").arg(frame_->manager().TabCount());
    EXPECT_EQ(preview, expected);
    // The setting keeps the raw format, while the pane shows its expansion with the current tab
    // count.
    EXPECT_EQ(app_->settings().text(SettingKey::StatusDispFormat), "I pages, VJ blocked");
    EXPECT_EQ(pane()->text(), expected);
}
