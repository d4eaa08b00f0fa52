// The options dialog opened and closed with OK, touching nothing, on a profile whose every key holds an
// unusual but valid value: no file of the profile changes.
#include "app/SettingsStore.h"
#include "app/SettingsTable.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "frame/qt/TabBar.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tarnel;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// Keys left at their defaults, and why.
const std::set<std::string> kLeftAlone = {
    "Running",     // 1 would make the start offer the last run's pages in a dialog
    "StartupMode", // chooses what the start opens, some modes by asking
};

// A value the key may hold that no default and no first list entry would give.
std::string unusualValue(const SettingDef& d) {
    switch (d.type) {
    case SettingType::Bool:
        return d.intDefault ? "0" : "1";
    case SettingType::Choice: {
        for (auto it = d.choices.rbegin(); it != d.choices.rend(); ++it)
            if (*it != d.intDefault)
                return std::to_string(*it);
        return std::to_string(d.intDefault);
    }
    case SettingType::Int:
    case SettingType::Colour:
        if (d.ranged)
            return std::to_string(d.max != d.intDefault ? d.max : d.min);
        return std::to_string(d.intDefault + 12345);
    case SettingType::String:
        // Longer than a line edit holds by default.
        return std::string(d.name) == "BlankContent" ? std::string(40000, 'b') + "末"
                                                     : "unusual 值 " + std::string(d.name);
    case SettingType::Path:
        // One path in the legacy Chinese encoding ("中文" in GBK), as files from older systems hold.
        if (std::string(d.name) == "GroupPath")
            return "./\xD6\xD0\xCE\xC4/";
        return "./unusual 目录/" + std::string(d.name) + "/";
    }
    return {};
}

class OptionsUntouched : public tarnel::test::EngineAppTest {
  protected:
    std::string settingsText() const override {
        std::map<std::string, std::string> sections;
        for (const SettingDef& d : allSettings()) {
            if (kLeftAlone.count(d.name))
                continue;
            sections[d.section] += std::string(d.name) + "=" + unusualValue(d) + "\n";
        }
        std::string ini;
        for (const auto& [section, lines] : sections)
            ini += "[" + section + "]\n" + lines;
        return ini;
    }
    void SetUp() override {
        TempDir::writeFile(dir_ / "User" / "Filter.ini",
                           "[PopFilter]\npop1=http://a.example/*\npop3=http://after-a-gap.example/*\n"
                           "[Mine]\nkept=1\n[UrlFilter]\nurl1=*/ads/*\n[PopUnFilter]\n");
        EngineAppTest::SetUp();
    }
    std::map<std::string, std::string> profileFiles() const {
        std::map<std::string, std::string> out;
        for (const char* f : {"Tarnel.ini", "Filter.ini", "Registry.ini"})
            out[f] = TempDir::readFile(dir_ / "User" / f);
        return out;
    }
};

} // namespace

TEST_F(OptionsUntouched, OkWithoutChangesWritesNothing) {
    // Let the start settle: its own writes (the running mark, the first idle save) are not the dialog's.
    waitUntil([] { return false; }, 1500);
    const auto before = profileFiles();
    bool clicked = false;
    bool legacyShown = false;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Every page shown once, as a person looking through them would.
        for (int i = 0; i < dialog->pageCount(); ++i)
            dialog->showPage(i);
        // The legacy-encoded path reads as what it says.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            legacyShown = legacyShown || edit->text() == QStringLiteral("./中文/");
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        clicked = true;
    });
    ASSERT_TRUE(frame_->runCommand(cmd::Options));
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(legacyShown);
    waitUntil([] { return false; }, 1500); // an idle save after OK
    const auto after = profileFiles();
    for (const auto& [name, bytes] : before) {
        if (bytes == after.at(name))
            continue;
        // Name the first line that differs.
        std::size_t at = 0;
        while (at < bytes.size() && at < after.at(name).size() && bytes[at] == after.at(name)[at])
            ++at;
        const std::size_t line = bytes.rfind('\n', at) == std::string::npos ? 0 : bytes.rfind('\n', at) + 1;
        ADD_FAILURE() << name << " changed at: " << bytes.substr(line, 80) << " -> "
                      << after.at(name).substr(line, 80);
    }
}

using OptionsApplied = tarnel::test::EngineAppTest;

TEST_F(OptionsApplied, TabNumberingSwitchedInTheOptionsRenumbersTheOpenTabs) {
    auto* bar = frame_->findChild<CTabBar*>();
    ASSERT_TRUE(bar);
    while (bar->count() < 2)
        frame_->manager().OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
    const bool numbered = app_->settings().flag(SettingKey::ShowIndex);
    ASSERT_EQ(bar->tabText(1).startsWith(QStringLiteral("2-")), numbered);
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->property("ctrlId").toInt() == 1208 && box->text().contains(QStringLiteral("序号"))) {
                for (int i = 0; i < dialog->pageCount(); ++i)
                    if (dialog->page(i)->isAncestorOf(box))
                        dialog->showPage(i);
                // On the tick itself: a wide box takes clicks only on its tick and its words.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            }
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    ASSERT_TRUE(frame_->runCommand(cmd::Options));
    EXPECT_EQ(app_->settings().flag(SettingKey::ShowIndex), !numbered);
    EXPECT_EQ(bar->tabText(0).startsWith(QStringLiteral("1-")), !numbered);
    EXPECT_EQ(bar->tabText(1).startsWith(QStringLiteral("2-")), !numbered);
}
