/*
 * Tests FormWalk and FormText. FormWalk turns a page's list of form fields into a save plan of
 * name and value entries, and, given stored values, into a fill plan of actions on field indexes.
 * FormText encodes page names and escapes values so each stays one INI key and a one-line value.
 */
#include "tools/FormText.h"
#include "tools/FormWalk.h"

#include <gtest/gtest.h>
#include <map>

using namespace tarnel;

namespace {

using K = FormField::Kind;

// The helpers fill FormField in its order: kind, name, value, input type, checked, selected index,
// with -1 for no selection.
FormField text(std::string name, std::string value, K kind = K::Text) {
    return {kind, std::move(name), std::move(value), {}, false, -1};
}
FormField radio(std::string name, bool checked) {
    return {K::Option, std::move(name), {}, "radio", checked, -1};
}
FormField box(std::string name, bool checked) {
    return {K::Option, std::move(name), {}, "checkbox", checked, -1};
}
FormField select(std::string name, int index) {
    return {K::Select, std::move(name), {}, {}, false, index};
}

// An entry with a repeated name overwrites the earlier one, so the map keeps the last value per
// name.
std::map<std::string, std::string> asMap(const FormWalk::SavePlan& plan) {
    std::map<std::string, std::string> m;
    for (const auto& e : plan.entries)
        m[e.name] = e.value;
    return m;
}

} // namespace

TEST(FormWalk, SavingKeepsEachKindByItsRule) {
    // Two radio groups interleaved: each is indexed by its own name.
    const std::vector<FormField> page = {
        text("user", "ann"),
        text("empty", ""),
        text("", "nameless"),
        radio("size", false),
        radio("color", false),
        radio("size", false),
        text("note", "a\r\nb", K::TextArea),
        radio("size", true),
        radio("color", false),
        box("agree", true),
        box("news", false),
        select("country", 2),
        select("none", -1),
        radio("unset", false),
        radio("unset", false),
        radio("first", true),
        radio("first", false),
    };
    // A radio group saves the position of its checked button within its own name: size's third
    // button gives 2, color with none checked -1, first's first button 0. Check boxes save 1 or 0
    // and selects their index. The text field with an empty value and the one with no name save
    // nothing.
    const FormWalk::SavePlan plan = FormWalk::save(page);
    const std::map<std::string, std::string> want = {
        {"user", "ann"}, {"size", "2"},    {"color", "-1"}, {"note", "a\r\nb"}, {"agree", "1"},
        {"news", "0"},   {"country", "2"}, {"none", "-1"},  {"unset", "-1"},    {"first", "0"},
    };
    EXPECT_EQ(asMap(plan), want);
    // Each text, check box and select counts once, each radio group once.
    EXPECT_EQ(plan.count, 10);
    // The first field, with a name and a value, also comes first in the plan.
    EXPECT_EQ(plan.entries.front().name, "user");
}

TEST(FormWalk, FillingSetsWhatIsStoredAndPicksTheFormToSubmit) {
    const std::vector<FormField> page = {
        text("q", ""),         radio("size", false), radio("color", false),
        radio("size", false),  radio("size", false), radio("color", false),
        box("agree", false),   select("country", 0), text("note", "", K::TextArea),
        radio("unset", false),
    };
    const std::map<std::string, std::string> stored = {
        {"size", "2"}, {"color", "1"}, {"agree", "1"}, {"country", "3"}, {"note", "x\\n"}, {"unset", "-1"},
    };
    const auto lookup = [&](const std::string& n) -> std::optional<std::string> {
        auto it = stored.find(n);
        return it == stored.end() ? std::nullopt : std::optional(it->second);
    };
    // Actions go only to fields with a usable stored value; q has none, and unset's -1 makes no
    // action. size 2 picks the third size radio at index 4, and color 1 picks the second color
    // radio at index 5.
    const FormWalk::FillPlan plan = FormWalk::fill(page, lookup, true);
    std::vector<std::pair<size_t, std::string>> got;
    for (const auto& a : plan.actions)
        got.emplace_back(a.field, a.name);
    const std::vector<std::pair<size_t, std::string>> want = {
        {4, "size"}, {5, "color"}, {6, "agree"}, {7, "country"}, {8, "note"}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(plan.count, 5);
    // actions[2] is agree, checked by the stored 1; actions[3] selects entry 3 of country.
    EXPECT_TRUE(plan.actions[2].checked);
    EXPECT_EQ(plan.actions[3].selected, 3);
    EXPECT_EQ(plan.actions[4].value, "x\\n"); // the value as stored; the file's escapes are undone before
    // The first field with a stored value names the form, also a radio button left as it was.
    ASSERT_TRUE(plan.submitFormOf);
    // Index 1 is the first size radio, the first field whose name has a stored value, though it
    // gets no action itself.
    EXPECT_EQ(*plan.submitFormOf, 1u);
    // With submitting off, no form is picked.
    EXPECT_FALSE(FormWalk::fill(page, lookup, false).submitFormOf);
}

TEST(FormText, PageNamesCannotMakeKeysOrSectionsOfTheirOwn) {
    struct Case {
        std::string name;
        std::string key;
    };
    // Characters that could end a key, start a section or a comment, edge spaces and the percent
    // sign itself are percent-encoded. Reserved names have their first letter encoded whatever
    // their case, and non-ASCII text passes through.
    const Case cases[] = {
        {"user", "user"},
        {"a=b", "a%3Db"},
        {"x\r\n[General]\r\nFormAutoSubmit=1", "x%0D%0A%5BGeneral%5D%0D%0AFormAutoSubmit%3D1"},
        {"[evil]", "%5Bevil%5D"},
        {"FormFillPwd", "%46ormFillPwd"},
        {"formautosubmit", "%66ormautosubmit"},
        {";comment", "%3Bcomment"},
        {" padded ", "%20padded%20"},
        {"100%", "100%25"},
        {"名字", "名字"},
    };
    // nameOf must undo keyFor exactly, and a key must never be reserved or hold a line break,
    // equals sign or bracket.
    for (const Case& c : cases) {
        const std::string key = FormText::keyFor(c.name);
        EXPECT_EQ(key, c.key) << c.name;
        EXPECT_EQ(FormText::nameOf(key), c.name) << c.name;
        EXPECT_FALSE(FormText::isReservedKey(key)) << c.name;
        EXPECT_EQ(key.find_first_of("\r\n=[]"), std::string::npos) << c.name;
    }
}

TEST(FormText, ValuesStayOneLineAndComeBackAsTyped) {
    // The values cover line breaks, backslashes before letters, edge whitespace, quotes, text that
    // starts like a sealed value, a control character and the empty string.
    const std::string values[] = {"plain",   "a\r\nb",     "back\\nslash",       "C:\\new\\raw",
                                  " edge\t", "\"quoted\"", "sealed1:not really", "ctl\x01",
                                  ""};
    for (const std::string& v : values) {
        const std::string stored = FormText::escapeValue(v);
        EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos) << v;
        EXPECT_EQ(FormText::unescapeValue(stored), v) << v;
    }
    EXPECT_EQ(FormText::escapeValue("a\r\nb"), "a\\r\\nb");
    // A text area holding a backslash and an n keeps them, and is not filled with a line break.
    EXPECT_EQ(FormText::escapeValue("x\\ny"), "x\\\\ny");
    // Older files wrote no escapes for backslashes: an unknown escape reads as written.
    EXPECT_EQ(FormText::unescapeValue("C:\\dir\\q"), "C:\\dir\\q");
    // The brackets of an IPv6 host are encoded so the address can serve as a section name, while
    // its colons stay.
    EXPECT_EQ(FormText::sectionFor("http://[::1]:8080/a"), "http://%5B::1%5D:8080/a");
}
