#include "app/SettingsStore.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {
SettingDef row(SettingKey key, const char* section, const char* name) {
    return {key, section, name, SettingType::Int, 0, "", settings::kLoad, settings::kSave};
}
} // namespace

TEST(SettingsTypes, EveryKeyHasExactlyOneRow) {
    const auto table = allSettings();
    ASSERT_EQ(table.size(), static_cast<size_t>(SettingKey::Count));
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(table[i].key), i) << table[i].name;

    // The join names what is wrong with a broken set of tables.
    std::vector<SettingDef> rows;
    for (int k = 0; k < static_cast<int>(SettingKey::Count); ++k)
        rows.push_back(row(static_cast<SettingKey>(k), "S", "k"));
    std::string problems;
    std::span<const SettingDef> whole[] = {rows};
    EXPECT_EQ(joinSettingTables(whole, problems).size(), rows.size());
    EXPECT_EQ(problems, "");

    const SettingDef again[] = {row(SettingKey::Width, "S", "w")};
    std::span<const SettingDef> twice[] = {rows, again};
    EXPECT_TRUE(joinSettingTables(twice, problems).empty());
    EXPECT_EQ(problems, "twice: key " + std::to_string(static_cast<int>(SettingKey::Width)));

    std::span<const SettingDef> missing[] = {std::span<const SettingDef>(rows).first(rows.size() - 1)};
    EXPECT_TRUE(joinSettingTables(missing, problems).empty());
    EXPECT_EQ(problems, "no row for key " + std::to_string(rows.size() - 1));
}

TEST(SettingsTypes, EveryDefaultIsAValueItsKeyAllows) {
    for (const SettingDef& def : allSettings()) {
        if (def.isText())
            continue;
        SCOPED_TRACE(def.name);
        EXPECT_TRUE(def.allows(def.intDefault));
        if (def.type == SettingType::Choice) {
            EXPECT_FALSE(def.choices.empty());
        }
        if (def.ranged) {
            EXPECT_LE(def.min, def.max);
        }
    }
}

// A stored value the key cannot use gives the default and one report; the file keeps the text through
// every save that does not change the key. Values the key allows are taken as they are.
TEST(SettingsTypes, UnusableStoredValuesFallBackOnceAndStayInTheFile) {
    struct Case {
        SettingKey key;
        const char* stored;
        bool usable;
        int expected;
    } cases[] = {
        {SettingKey::TabSize, "abc", false, 20},              // not a number (range 0..1000000)
        {SettingKey::TabSize, "", false, 20},                 // empty
        {SettingKey::TabSize, "1000001", false, 20},          // above the range
        {SettingKey::TabSize, "-1", false, 20},               // below the range
        {SettingKey::TabSize, "1000000", true, 1000000},      // the range is inclusive
        {SettingKey::KillPop, "2", false, 1},                 // a flag is 0 or 1
        {SettingKey::KillPop, "0", true, 0},                  //
        {SettingKey::TabStyle, "3", false, 1},                // not a choice
        {SettingKey::AutoScrollPage, "3", false, 0},          // a gap in the choices
        {SettingKey::AutoScrollPage, "4", true, 4},           //
        {SettingKey::UnSelColor, "16777216", false, -1},      // beyond 0xFFFFFF
        {SettingKey::UnSelColor, "-2", false, -1},            //
        {SettingKey::UnSelColor, "16777215", true, 16777215}, // white
        {SettingKey::UnSelColor, "4294967295", true, -1},     // the system colour written as unsigned
        {SettingKey::Width, "wide", false, 700},              // a plain integer must still be a number
        {SettingKey::Width, "-20000", true, -20000},          // but has no range
    };
    for (const Case& c : cases) {
        const SettingDef& def = settingDef(c.key);
        SCOPED_TRACE(std::string(def.name) + "=" + c.stored);
        TempDir dir;
        const std::string stored = std::string("[") + def.section + "]\n" + def.name + "=" + c.stored + "\n";
        TempDir::writeFile(dir / "Tarnel.ini", stored);
        ProfileFile f(dir / "Tarnel.ini");

        std::vector<SettingProblem> reports;
        SettingsStore s;
        s.setProblemSink([&reports](const SettingProblem& p) { reports.push_back(p); });
        s.load(f, ~0u);
        s.load(f, ~0u);
        s.reload(f, c.key);
        EXPECT_EQ(s.integer(c.key), c.expected);
        if (c.usable) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].key, c.key);
        EXPECT_EQ(reports[0].stored, c.stored);
        EXPECT_EQ(reports[0].usedInstead, c.expected);
        EXPECT_FALSE(reports[0].why.empty());

        // Saves that leave the key alone, including setting the default it already has. Another key changes,
        // so each of them does rewrite the file.
        SettingsStore before = s;
        s.set(c.key, c.expected);
        s.set(SettingKey::ConfirmExit, 0);
        ASSERT_TRUE(s.writeChanged(f, before));
        ASSERT_TRUE(s.save(f));
        const SettingKey keys[] = {c.key};
        ASSERT_TRUE(s.write(f, keys));
        EXPECT_EQ(f.readString(def.section, def.name, "(none)"), c.stored);

        // Once the program changes the value, it is stored.
        s.set(c.key, c.expected == 0 ? 1 : 0);
        ASSERT_TRUE(s.write(f, keys));
        EXPECT_EQ(f.readInt(def.section, def.name, -99), c.expected == 0 ? 1 : 0);
    }
}
