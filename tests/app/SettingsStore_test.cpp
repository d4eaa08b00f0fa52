/*
 * Tests the settings table and SettingsStore: defaults when the profile file is absent,
 * conversions and phase masks applied on load, a write-then-load round trip of every key, and
 * which keys save() and writeChanged() put in the file. Also covers the EnableFilter recompute
 * rule and SettingsSaver when saves are queued faster than they finish. Each test works on
 * ProfileFile objects in its own TempDir.
 */
#include "app/SettingsSaver.h"
#include "app/SettingsStore.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

using namespace tarnel;
using tarnel::test::TempDir;

TEST(SettingsTable, RowsAreUniqueAndConsistent) {
    std::set<std::string> seen;
    for (const auto& def : allSettings()) {
        // Section and name are folded before joining, so two rows that differ only in case count
        // as one key, and a failed insert reports it.
        std::string id = IniDocument::fold(def.section) + "/" + IniDocument::fold(def.name);
        EXPECT_TRUE(seen.insert(id).second) << "key twice: " << id;
        EXPECT_NE(def.read | def.write, 0u) << id; // every key is read or written by someone
        // Compares addresses: lookup by key must return the very row the table iteration yields.
        EXPECT_EQ(&settingDef(def.key), &def);
    }
}

TEST(SettingsStore, DefaultsWhenMissing) {
    TempDir dir;
    SettingsStore s;
    // ~0u sets every phase bit, so all keys are read; the file does not exist, so each key keeps
    // its default.
    s.load(ProfileFile(dir / "none.ini"), ~0u);
    struct {
        SettingKey key;
        int value;
    } ints[] = {
        {SettingKey::StartupMode, 2},
        {SettingKey::Width, 700},
        {SettingKey::Height, 500},
        {SettingKey::PopupBound, 120},
        {SettingKey::LDbClickTabBlank, 32772},
        {SettingKey::EnableFilter, 15},
        {SettingKey::CleanAllMode, 127},
        {SettingKey::CollectorTop, 300},
        {SettingKey::LinkListWidth, 628},
        {SettingKey::UnSelColor, -1},
        {SettingKey::ShowHideKey, 192},
        {SettingKey::AllowMC, 4},
        {SettingKey::FullScreenShow, 588},
        {SettingKey::CollectorTrans, 255},
    };
    for (const auto& c : ints)
        EXPECT_EQ(s.integer(c.key), c.value) << settingDef(c.key).name;
    EXPECT_EQ(s.text(SettingKey::StatusDispFormat), "L_J_D:E:F");
    EXPECT_EQ(s.text(SettingKey::ProxyByPass), "<local>");
    EXPECT_EQ(s.text(SettingKey::BGColor), "#FFFFFF");
    EXPECT_EQ(s.text(SettingKey::BlankContent), "<AD>");
    EXPECT_EQ(s.text(SettingKey::CSE2), ".com.cn");
    // The default PopupBound of 120 reads as 1.2 seconds.
    EXPECT_DOUBLE_EQ(s.popupBoundSeconds(), 1.2);
}

TEST(SettingsStore, ConversionsOnLoad) {
    TempDir dir;
    TempDir::writeFile(dir / "t.ini", "[Settings]\nHEIGHT=321\nPageMax=5\nSpeedSeed=0\nPopupBound=0\n"
                                      "[Collector]\nleft=20000\n");
    ProfileFile f(dir / "t.ini");
    SettingsStore s;
    s.load(f, ~0u);
    EXPECT_EQ(s.integer(SettingKey::Height), 321); // key case does not matter
    // A stored PageMax of 5 reads back as 1.
    EXPECT_EQ(s.integer(SettingKey::PageMax), 1);
    // SpeedSeed=0 gives a factor of 1.0, not zero.
    EXPECT_DOUBLE_EQ(s.speedSeedFactor(), 1.0);
    EXPECT_DOUBLE_EQ(s.popupBoundSeconds(), 0.0);
    EXPECT_EQ(s.integer(SettingKey::CollectorLeft), 20000); // the collector clamps it when it opens

    // Phases: a load-phase read leaves start keys alone.
    TempDir::writeFile(dir / "p.ini", "[Settings]\nStartupMode=4\nKillPop=0\n");
    SettingsStore p;
    // With settings::kLoad alone StartupMode, a start key, is not read and stays at its default 2,
    // while KillPop is read as 0.
    p.load(ProfileFile(dir / "p.ini"), settings::kLoad);
    EXPECT_EQ(p.integer(SettingKey::StartupMode), 2);
    EXPECT_EQ(p.integer(SettingKey::KillPop), 0);

    // A key without a fixed default takes the one computed at start.
    SettingsStore d;
    // setDefault comes before load; p.ini has no DefaultProperty, so the value set here is the one
    // that stays.
    d.setDefault(SettingKey::DefaultProperty, 0x30);
    d.load(ProfileFile(dir / "p.ini"), settings::kStart);
    EXPECT_EQ(d.integer(SettingKey::DefaultProperty), 0x30);
}

TEST(SettingsStore, EveryKeyRoundTripsThroughItsWritePath) {
    TempDir dir;
    ProfileFile f(dir / "Tarnel.ini");
    SettingsStore written;
    int n = 1000;
    // A value other than the default that the key allows (PageMax is stored as 0 or 1).
    auto otherValue = [&n](const SettingDef& def) {
        if (def.key == SettingKey::PageMax)
            return 0;
        if (def.type == SettingType::Choice)
            return def.choices.front() != def.intDefault ? def.choices.front() : def.choices.back();
        if (def.type == SettingType::Bool || def.ranged)
            return def.allows(def.intDefault + 1) ? def.intDefault + 1 : def.intDefault - 1;
        return ++n;
    };
    for (const auto& def : allSettings()) {
        if (def.isText())
            written.set(def.key, std::string("值 ") + def.name);
        else
            written.set(def.key, otherValue(def));
    }
    std::vector<SettingKey> all;
    for (const auto& def : allSettings())
        all.push_back(def.key);
    ASSERT_TRUE(written.write(f, all));
    SettingsStore read;
    read.load(ProfileFile(dir / "Tarnel.ini"), ~0u);
    for (const auto& def : allSettings()) {
        // A key with no read phase is never filled by load, so there is nothing to compare.
        if (!def.read)
            continue; // written only
        SCOPED_TRACE(std::string(def.section) + "/" + def.name);
        if (def.isText())
            EXPECT_EQ(read.text(def.key), written.text(def.key));
        else
            EXPECT_EQ(read.integer(def.key), written.integer(def.key));
        // Guards the test itself: a value equal to the default would pass the round trip even if
        // the key were never written.
        if (def.key != SettingKey::PageMax && !def.isText()) {
            EXPECT_NE(written.integer(def.key), def.intDefault);
        }
    }
    // "PopupBound" survives as integer hundredths.
    SettingsStore pb;
    // PopupBound is written on its own and read back with kLoad; the integer 140 must come back
    // unchanged.
    pb.set(SettingKey::PopupBound, 140);
    SettingKey k[] = {SettingKey::PopupBound};
    pb.write(f, k);
    SettingsStore back;
    back.load(f, settings::kLoad);
    EXPECT_EQ(back.integer(SettingKey::PopupBound), 140);
}

TEST(SettingsStore, SaveWritesOnlySaveKeysAndWriteChangedOnlyChanges) {
    TempDir dir;
    ProfileFile f(dir / "Tarnel.ini");
    SettingsStore s;
    s.set(SettingKey::KillPop, 0);     // save
    s.set(SettingKey::ConfirmExit, 0); // options only
    // save() writes only the keys meant for it, so KillPop is in the file and the other two are
    // not.
    ASSERT_TRUE(s.save(f));
    EXPECT_EQ(f.readString("Settings", "KillPop"), "0");
    EXPECT_FALSE(f.hasKey("Settings", "ConfirmExit"));
    EXPECT_FALSE(f.hasKey("Settings", "Zoomed")); // exit writes it, not save

    SettingsStore before = s;
    s.set(SettingKey::ConfirmExit, 1);
    s.set(SettingKey::SkinPath, std::string("./skins"));
    // writeChanged compares against the snapshot and writes only keys whose values differ;
    // StartupMode is equal in both, so it stays absent.
    ASSERT_TRUE(s.writeChanged(f, before));
    EXPECT_EQ(f.readString("Settings", "ConfirmExit"), "1");
    EXPECT_EQ(f.readString("Settings", "SkinPath"), "./skins");
    EXPECT_FALSE(f.hasKey("Settings", "StartupMode"));
}

TEST(SettingsStore, EnableFilterKeepsLastSetWhenAllOff) {
    // With all four flags off the last value, 13, is kept. Otherwise the value is rebuilt from the
    // flags: only the second flag on gives 2, all four give 15.
    EXPECT_EQ(recomputeEnableFilter(13, false, false, false, false), 13);
    EXPECT_EQ(recomputeEnableFilter(13, false, true, false, false), 2);
    EXPECT_EQ(recomputeEnableFilter(0, true, true, true, true), 15);
}

TEST(SettingsSaver, ChangeDuringSaveIsSavedAfterIt) {
    TempDir dir;
    ProfileFile f(dir / "Tarnel.ini");
    {
        SettingsSaver saver(f);
        for (int i = 0; i < 50; ++i) {
            SettingsStore s;
            s.set(SettingKey::TabSize, i);
            // Fifty saves are queued back to back and the test asks for only one completed save.
            // Whatever happens to the ones in between, the file must end with the last value, 49.
            saver.saveAsync(s);
        }
        saver.wait();
        EXPECT_GE(saver.completedSaves(), 1);
    }
    // A fresh ProfileFile after the saver is destroyed reads what actually reached the disk.
    EXPECT_EQ(ProfileFile(dir / "Tarnel.ini").readInt("Settings", "TabSize", -1), 49);
}
