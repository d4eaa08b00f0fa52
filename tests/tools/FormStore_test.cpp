/*
 * Tests the form-data tools: which INI section serves an address, and how values are sealed with a
 * data key bound to their section and field. It also covers how that key is wrapped under a master
 * password, and how FormStore keeps its files private, converts older letter-encoded data and
 * stops names from a page from forging keys or sections. Each store test works on files in its own
 * TempDir.
 */
#include "support/TempDir.h"
#include "tools/FormCrypto.h"
#include "tools/FormSection.h"
#include "tools/FormStore.h"
#include "tools/LegacyItemCode.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// Every key wrap, password hash and store below uses this same cost, so a key file written by one
// store is read by the next.
constexpr auto kCost = FormCrypto::Cost::Least;

// Returns the permission bits of a file, such as 0600, or -1 when stat fails, for example on a
// missing file.
int modeOf(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

} // namespace

TEST(FormSection, PicksTheOwnSectionThenTheSameSiteThenGeneral) {
    struct Case {
        const char* address;
        std::vector<std::string> withContent;
        const char* chosen; // "" for none
        bool fallback;
    };
    // The section names in file order; which one is chosen also depends on which ones the callback
    // says have content.
    const std::vector<std::string> file = {"http://www.site.test/a/form.html", "https://site.test/login",
                                           "http://shop.site.test/x", "http://site.test:8080/y", "General"};
    // fallback is true whenever the chosen section is not the page's own address, and a case with
    // no choice leaves it unchecked.
    const Case cases[] = {
        {"http://www.site.test/a/form.html",
         {"http://www.site.test/a/form.html"},
         "http://www.site.test/a/form.html",
         false},
        // Another page of the same site, also the host without "www.", ignoring case.
        {"http://site.test/other",
         {"http://www.site.test/a/form.html"},
         "http://www.site.test/a/form.html",
         true},
        {"HTTP://WWW.SITE.TEST/b",
         {"http://www.site.test/a/form.html"},
         "http://www.site.test/a/form.html",
         true},
        // A sibling host, another port and https to http are refused, leaving General.
        {"http://mail.site.test/z", {"http://shop.site.test/x", "General"}, "General", true},
        {"http://site.test/z", {"http://site.test:8080/y", "General"}, "General", true},
        {"http://site.test/z", {"https://site.test/login"}, "", false},
        {"https://site.test/other", {"https://site.test/login"}, "https://site.test/login", true},
        // A section without content does not count.
        {"http://www.site.test/a/form.html", {}, "", false},
        {"http://nowhere.test/", {"General"}, "General", true},
    };
    for (const Case& c : cases) {
        const std::set<std::string> content(c.withContent.begin(), c.withContent.end());
        const auto choice =
            FormSection::choose(c.address, file, [&](const std::string& s) { return content.count(s) > 0; });
        // No choice is compared as the empty string.
        EXPECT_EQ(choice ? choice->section : "", c.chosen) << c.address;
        if (choice) {
            EXPECT_EQ(choice->fallback, c.fallback) << c.address;
        }
    }
}

TEST(FormCrypto, SealedValuesOpenOnlyUnchangedAndInTheirOwnPlace) {
    const std::string key = FormCrypto::newDataKey();
    ASSERT_EQ(key.size(), FormCrypto::kKeySize);
    // The value holds UTF-8 bytes, and the seal binds it to this section and field.
    const std::string sealed = FormCrypto::seal(key, "http://a.test/", "pwd", "secret \xE5\xAF\x86");
    EXPECT_TRUE(FormCrypto::isSealed(sealed));
    EXPECT_EQ(sealed.find("secret"), std::string::npos);
    // The sealed text has no line break, equals sign, bracket or space, so it fits in one INI
    // value.
    EXPECT_EQ(sealed.find_first_of("\r\n=[] "), std::string::npos);
    // Section and field match without regard to case: upper-case names open what was sealed under
    // lower-case ones.
    EXPECT_EQ(FormCrypto::open(key, "HTTP://A.TEST/", "PWD", sealed).value_or("?"), "secret \xE5\xAF\x86");
    // Moved to another field or section, changed anywhere, or opened with another key: nothing.
    EXPECT_FALSE(FormCrypto::open(key, "http://a.test/", "user", sealed));
    EXPECT_FALSE(FormCrypto::open(key, "http://b.test/", "pwd", sealed));
    EXPECT_FALSE(FormCrypto::open(FormCrypto::newDataKey(), "http://a.test/", "pwd", sealed));
    // Flips every seventh character after the mark between A and B; each single change must make
    // open fail.
    for (size_t at = FormCrypto::kSealedMark.size(); at < sealed.size(); at += 7) {
        std::string tampered = sealed;
        tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(FormCrypto::open(key, "http://a.test/", "pwd", tampered)) << at;
    }
}

TEST(FormCrypto, TheWrappedKeyNeedsItsPassword) {
    const std::string key = FormCrypto::newDataKey();
    // With a password the key is wrapped; without one, keyFromFile reads it back with no password
    // at all.
    const std::string wrapped = FormCrypto::keyFileText(key, "master", kCost);
    EXPECT_TRUE(FormCrypto::keyFileWrapped(wrapped));
    EXPECT_EQ(FormCrypto::keyFromFile(wrapped, "master").value_or(""), key);
    EXPECT_FALSE(FormCrypto::keyFromFile(wrapped, "Master"));
    // Passwords are case-sensitive, and an empty one does not open a wrapped key.
    EXPECT_FALSE(FormCrypto::keyFromFile(wrapped, ""));
    const std::string plain = FormCrypto::keyFileText(key);
    EXPECT_FALSE(FormCrypto::keyFileWrapped(plain));
    EXPECT_EQ(FormCrypto::keyFromFile(plain).value_or(""), key);

    const std::string verifier = FormCrypto::hashPassword("fill me", kCost);
    EXPECT_TRUE(FormCrypto::verifyPassword(verifier, "fill me"));
    EXPECT_FALSE(FormCrypto::verifyPassword(verifier, "fill me "));
    // The plain password passed as the verifier does not verify, so only a hash made by
    // hashPassword works.
    EXPECT_FALSE(FormCrypto::verifyPassword("fill me", "fill me"));
}

TEST(FormStore, MasterPasswordGuardsTheSealedValues) {
    TempDir dir;
    const auto file = dir / "FormData.ini";
    const std::string page = "http://a.test/form";
    {
        FormStore store(file, kCost);
        ASSERT_TRUE(store.unlock("master"));
        ASSERT_TRUE(store.save(page, {{"user", "ann"}, {"pass", "hunter2"}}, true, true));
    }
    // Neither the data file nor the key file beside it holds the plain user name or password.
    const std::string onDisk = TempDir::readFile(file) + TempDir::readFile(FormStore::keyFileFor(file));
    EXPECT_EQ(onDisk.find("hunter2"), std::string::npos);
    EXPECT_EQ(onDisk.find("ann"), std::string::npos);
    // 0600 means read and write for the owner only, on both files.
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(modeOf(FormStore::keyFileFor(file)), 0600);

    FormStore later(file, kCost);
    EXPECT_TRUE(later.locked());
    // While locked, ensureKey fails and sealed values stay unreadable, also after a wrong
    // password.
    EXPECT_FALSE(later.ensureKey());
    EXPECT_FALSE(later.value(page, "pass", false));
    EXPECT_FALSE(later.unlock("wrong"));
    EXPECT_FALSE(later.value(page, "pass", false));
    ASSERT_TRUE(later.unlock("master"));
    EXPECT_EQ(later.value(page, "pass", false).value_or(""), "hunter2");

    // Removing the master password keeps the key in the clear (0600) and the values readable.
    ASSERT_TRUE(later.changeMasterPassword(""));
    // A new store on the same files starts unlocked once the master password is gone.
    FormStore open(file, kCost);
    EXPECT_FALSE(open.locked());
    ASSERT_TRUE(open.ensureKey());
    EXPECT_EQ(open.value(page, "user", false).value_or(""), "ann");
}

TEST(FormStore, OlderLetterEncodedDataIsReadOnceAndConverted) {
    TempDir dir;
    const auto file = dir / "FormData.ini";
    // The stored text writes the line break as backslash r backslash n, since a value stays on one
    // line.
    const std::string oldValue = LegacyItemCode::encode("a\\r\\nb", LegacyItemCode::kValueKey);
    const std::string oldPwd = LegacyItemCode::encode("pw", LegacyItemCode::kPasswordKey);
    // Here three characters encode to six, and decoding with the same key gives them back.
    EXPECT_EQ(LegacyItemCode::encode("abc", "12345678").size(), 6u);
    EXPECT_EQ(LegacyItemCode::decode(LegacyItemCode::encode("abc", "12345678"), "12345678"), "abc");
    TempDir::writeFile(file, "[General]\r\nnote=" + oldValue + "\r\nn=3\r\nFormFillPwd=" + oldPwd + "\r\n");
    FormStore store(file, kCost);
    // The old encoding is read before any key exists, and its escapes come back as a real CR LF.
    EXPECT_EQ(store.value("General", "note", true).value_or(""), "a\r\nb");
    ASSERT_TRUE(store.ensureKey());
    ASSERT_TRUE(store.upgradeValues(true, true));
    const std::string text = TempDir::readFile(file);
    // After the upgrade the old encoded text is gone from the file, yet both values, the plain 3
    // too, read back the same.
    EXPECT_EQ(text.find(oldValue), std::string::npos);
    EXPECT_EQ(store.value("General", "note", true).value_or(""), "a\r\nb");
    EXPECT_EQ(store.value("General", "n", true).value_or(""), "3");
    // The old fill password still guards, and is a verifier once it was typed right.
    EXPECT_FALSE(store.checkFillPassword("General", "nope"));
    // A right old fill password is rewritten as a verifier: the old text leaves the file and the
    // same password, still case-sensitive, keeps working.
    EXPECT_TRUE(store.checkFillPassword("General", "pw"));
    EXPECT_EQ(TempDir::readFile(file).find(oldPwd), std::string::npos);
    EXPECT_TRUE(store.checkFillPassword("General", "pw"));
    EXPECT_FALSE(store.checkFillPassword("General", "PW"));
    // RightButOld tells a right password against the older form apart from Wrong.
    EXPECT_EQ(FormStore::checkPassword(oldPwd, "pw"), FormStore::PasswordCheck::RightButOld);
    EXPECT_EQ(FormStore::checkPassword(oldPwd, "px"), FormStore::PasswordCheck::Wrong);
}

TEST(FormStore, HostileNamesStayInsideTheirSection) {
    TempDir dir;
    const auto file = dir / "FormData.ini";
    FormStore store(file, kCost);
    const std::string page = "http://a.test/f";
    // The names hold a line break with a section header and reserved key names, and one value
    // holds a key line. All of it must stay data of the page's section.
    ASSERT_TRUE(store.save(page,
                           {{"x\r\n[General]\r\ny", "1"},
                            {"FormAutoSubmit", "1"},
                            {"FormFillPwd", "z"},
                            {"k", "v\r\nFormAutoSubmit=1"}},
                           true, false));
    ASSERT_TRUE(store.setFillPassword(page, "guard"));
    // Only the page's section exists: the page's FormAutoSubmit does not turn auto-submit on, and
    // its FormFillPwd field is not the fill password.
    EXPECT_EQ(store.sections(), std::vector<std::string>{page});
    EXPECT_FALSE(store.autoSubmit(page));
    EXPECT_FALSE(store.checkFillPassword(page, "z"));
    EXPECT_TRUE(store.checkFillPassword(page, "guard"));
    EXPECT_EQ(store.value(page, "FormAutoSubmit", false).value_or(""), "1");
    EXPECT_EQ(store.value(page, "k", false).value_or(""), "v\r\nFormAutoSubmit=1");
    EXPECT_EQ(store.items(page, false).size(), 4u); // the fill password is the section's own
    // Saving again rebuilds the page's section: its own keys go with it.
    ASSERT_TRUE(store.setAutoSubmit(page, true));
    ASSERT_TRUE(store.save(page, {{"k", "w"}}, true, false));
    EXPECT_FALSE(store.autoSubmit(page));
    EXPECT_FALSE(store.hasFillPassword(page));
    EXPECT_EQ(store.items(page, false).size(), 1u);
    // A save that keeps nothing still removes the page's earlier form, and makes no file for nothing.
    ASSERT_TRUE(store.save(page, {}, true, false));
    EXPECT_TRUE(store.sections().empty());
    FormStore fresh(dir / "Other.ini", kCost);
    ASSERT_TRUE(fresh.save("http://b.test/", {}, true, false));
    // An empty save on a store that has no file creates none.
    EXPECT_FALSE(std::filesystem::exists(dir / "Other.ini"));
}
