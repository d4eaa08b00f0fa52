#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using tarnel::IniDocument;
using tarnel::ProfileFile;
using tarnel::test::TempDir;

namespace {

const char* kSample = "\xEF\xBB\xBF; comment line\r\n"
                      "[Settings]\r\n"
                      "Height = 480 \r\n"
                      "height=999\r\n"
                      "Quoted=\"  spaced  \"\r\n"
                      "Single='x'\r\n"
                      "Half=\"open\r\n"
                      "Neg=  -12abc\r\n"
                      "Big=4294967295\r\n"
                      "Word=abc\r\n"
                      "Empty=\r\n"
                      "Chinese=空白页\r\n"
                      "[settings]\r\n"
                      "Height=1\r\n"
                      "Only=second\r\n"
                      "[Filter]\r\n"
                      "url1=a\r\nurl2=b\r\nurl4=d\r\n"
                      "pop1=x\r\npop2=\r\npop3=z\r\n";

} // namespace

TEST(ProfileFile, ReadsWithPrivateProfileRules) {
    TempDir dir;
    TempDir::writeFile(dir / "t.ini", kSample);
    ProfileFile f(dir / "t.ini");
    struct Case {
        const char* section;
        const char* key;
        const char* expected; // nullptr: missing
    } cases[] = {
        {"SETTINGS", "height", "480"},        // case-insensitive section and key; first duplicate wins
        {"Settings", "Quoted", "  spaced  "}, // one pair of quotes removed, inside kept
        {"Settings", "Single", "x"},
        {"Settings", "Half", "\"open"},
        {"Settings", "Chinese", "空白页"},
        {"Settings", "Only", nullptr}, // the second "[settings]" is hidden by the first
        {"Settings", "Missing", nullptr},
        {"Nope", "Height", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(f.hasKey(c.section, c.key), c.expected != nullptr);
        if (c.expected)
            EXPECT_EQ(f.readString(c.section, c.key, "def"), c.expected);
        else
            EXPECT_EQ(f.readString(c.section, c.key, "def"), "def");
    }
    EXPECT_EQ(f.readInt("Settings", "height", 7), 480);
    EXPECT_EQ(f.readInt("Settings", "Neg", 7), -12);
    EXPECT_EQ(f.readInt("Settings", "Big", 7), -1);
    EXPECT_EQ(f.readInt("Settings", "Word", 7), 7);
    EXPECT_EQ(f.readInt("Settings", "Empty", 7), 7);
    EXPECT_EQ(f.readInt("Settings", "Missing", 7), 7);
    EXPECT_EQ(f.readNumbered("Filter", "url"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f.readNumbered("Filter", "pop"), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(ProfileFile(dir / "absent.ini").readNumbered("Filter", "url").empty());
    EXPECT_EQ(ProfileFile(dir / "absent.ini").readInt("A", "b", 3), 3);
}

// Files may start with one byte-order mark or several (a tool that adds its own to a file that has one).
// All of them go, so the first header is a header, and a save, which writes none, keeps the meaning.
TEST(ProfileFile, LeadingByteOrderMarksAreAllSkippedAndASaveKeepsTheMeaning) {
    for (int marks = 0; marks <= 3; ++marks) {
        SCOPED_TRACE(marks);
        TempDir dir;
        std::string text;
        for (int i = 0; i < marks; ++i)
            text += "\xEF\xBB\xBF";
        TempDir::writeFile(dir / "t.ini", text + "[Sec]\nk=v\n");
        ProfileFile f(dir / "t.ini");
        EXPECT_EQ(f.readString("Sec", "k", "none"), "v");
        EXPECT_EQ(f.keys("Sec"), std::vector<std::string>{"k"});

        ASSERT_TRUE(f.writeString("Other", "x", "1"));
        const std::string saved = TempDir::readFile(dir / "t.ini");
        // One mark back when the file had any: the file keeps its form.
        EXPECT_EQ(saved, std::string(marks ? "\xEF\xBB\xBF" : "") + "[Sec]\nk=v\n\n[Other]\nx=1\n");
        EXPECT_EQ(IniDocument::parse(saved).value("Sec", "k"), "v"); // as the next run reads it
    }
}

TEST(ProfileFile, ASaveKeepsTheFilesLineEndsAndMark) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"[S]\r\na=1\r\n", "[S]\r\na=2\r\n"},
        {"\xEF\xBB\xBF[S]\r\na=1\r\n", "\xEF\xBB\xBF[S]\r\na=2\r\n"},
        {"\xEF\xBB\xBF[S]\na=1\n", "\xEF\xBB\xBF[S]\na=2\n"},
        {"[S]\na=1\n", "[S]\na=2\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::writeFile(dir / "t.ini", c.before);
        ProfileFile f(dir / "t.ini");
        ASSERT_TRUE(f.writeString("S", "a", "2"));
        EXPECT_EQ(TempDir::readFile(dir / "t.ini"), c.after) << c.before;
    }
}

// A line may end in several CRs before its LF; all of them are line end, so the first save writes the file
// in its final form and the next ones leave it as it is.
TEST(ProfileFile, ExtraCarriageReturnsBelongToTheLineEnd) {
    TempDir dir;
    TempDir::writeFile(dir / "t.ini", "; note\r\r\n[A]\r\r\r\nk=\"v\"\r\r\n");
    ProfileFile f(dir / "t.ini");
    EXPECT_EQ(f.readString("A", "k"), "v");
    ASSERT_TRUE(f.writeString("B", "x", "1"));
    const std::string saved = TempDir::readFile(dir / "t.ini");
    EXPECT_EQ(saved, "; note\r\n[A]\r\nk=\"v\"\r\n\r\n[B]\r\nx=1\r\n");
    EXPECT_EQ(IniDocument::parse(saved).serialize(), saved);
}

TEST(ProfileFile, WritesKeepOtherLinesAndRefuseLineBreaks) {
    TempDir dir;
    TempDir::writeFile(dir / "t.ini", "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    ProfileFile f(dir / "t.ini");
    EXPECT_TRUE(f.writeInt("a", "X", 5)); // existing key, other case: updated in place
    EXPECT_TRUE(f.writeString("A", "new", "v"));
    EXPECT_TRUE(f.writeString("C", "z", "3"));
    EXPECT_EQ(TempDir::readFile(dir / "t.ini"), "; keep me\n[A]\nx=5\nnew=v\n\n[B]\ny=2\n\n[C]\nz=3\n");

    for (const char* bad : {"a\nb", "a\rb"}) {
        EXPECT_FALSE(f.writeString("A", "x", bad));
        EXPECT_FALSE(f.writeString("A", bad, "1"));
        EXPECT_FALSE(f.writeString(bad, "x", "1"));
    }
    EXPECT_FALSE(f.writeString("A", "x", std::string("a\0b", 3)));
    EXPECT_FALSE(f.writeString("A", "k=v", "1"));
    EXPECT_EQ(f.readInt("A", "x", 0), 5);
    EXPECT_EQ(f.keys("A"), (std::vector<std::string>{"x", "new"}));

    EXPECT_TRUE(f.deleteKey("A", "new"));
    EXPECT_TRUE(f.deleteSection("b"));
    EXPECT_FALSE(f.hasKey("B", "y"));
    EXPECT_FALSE(f.hasKey("A", "new"));

    std::string longValue(100000, 'q'); // no fixed buffers: long values survive whole
    EXPECT_TRUE(f.writeString("A", "long", longValue));
    EXPECT_EQ(ProfileFile(dir / "t.ini").readString("A", "long"), longValue);

    // The writes' lock lives outside the profile: the folder holds the data file alone.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"t.ini"});
}

TEST(IniDocument, ADocumentBuiltFromNothingTakesSections) {
    IniDocument doc; // not parsed: no lines before a first section
    doc.set("A", "x", "1");
    doc.set("B", "y", "2");
    EXPECT_EQ(doc.serialize(), "[A]\nx=1\n\n[B]\ny=2\n");
}

// Only the first of a repeated key or section is read; deleting it must not bring a later one to light.
TEST(ProfileFile, DeletingRemovesEveryDuplicate) {
    TempDir dir;
    TempDir::writeFile(dir / "t.ini", "[A]\nk=1\nK=2\nj=3\n[B]\nx=1\n[a]\nk=4\n[b]\nx=2\ny=5\n");
    ProfileFile f(dir / "t.ini");
    EXPECT_TRUE(f.deleteKey("A", "k"));
    EXPECT_TRUE(f.deleteSection("B"));
    const IniDocument saved = IniDocument::parse(TempDir::readFile(dir / "t.ini"));
    EXPECT_FALSE(saved.value("A", "k").has_value());
    EXPECT_EQ(saved.value("A", "j"), "3");
    EXPECT_FALSE(saved.hasSection("B"));
    EXPECT_FALSE(saved.value("b", "y").has_value());
    EXPECT_FALSE(f.deleteSection("b")); // nothing of that name is left
}

TEST(ProfileFile, SeesChangesMadeByOthersAndKeepsBothWriters) {
    TempDir dir;
    ProfileFile one(dir / "t.ini");
    ASSERT_TRUE(one.writeInt("S", "a", 1));
    EXPECT_EQ(one.readInt("S", "a", 0), 1);
    // Another writer replaces the file behind the cache's back.
    TempDir::writeFile(dir / "t.ini", "[S]\na=2\nb=3\n");
    EXPECT_EQ(one.readInt("S", "a", 0), 2);

    // Two processes writing different keys at the same time both keep theirs.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProfileFile f(dir / "t.ini");
        for (int i = 0; i < 200; ++i)
            f.writeInt("Child", "k" + std::to_string(i), i);
        _exit(0);
    }
    for (int i = 0; i < 200; ++i)
        one.writeInt("Parent", "k" + std::to_string(i), i);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ProfileFile fresh(dir / "t.ini");
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(fresh.readInt("Child", "k" + std::to_string(i), -1), i);
        ASSERT_EQ(fresh.readInt("Parent", "k" + std::to_string(i), -1), i);
    }
}

TEST(ProfileFile, KillDuringWritesNeverLeavesABrokenFile) {
    TempDir dir;
    auto file = dir / "Tarnel.ini";
    ProfileFile(file).writeString("Settings", "value", "0");
    std::mt19937 rng(42);
    for (int round = 0; round < 15; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ProfileFile f(file);
            // Large values make each write span many disk blocks.
            std::string pad(20000, static_cast<char>('a' + round % 26));
            for (int i = 1;; ++i) {
                f.writeString("Settings", "pad", pad);
                f.writeString("Settings", "value", std::to_string(i));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 20000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string text = TempDir::readFile(file);
        auto doc = IniDocument::parse(text);
        auto v = doc.value("Settings", "value");
        ASSERT_TRUE(v.has_value()) << "round " << round;
        EXPECT_GE(ProfileFile::parseInt(*v, -1), 0);
        auto pad = doc.value("Settings", "pad");
        if (pad) {
            EXPECT_EQ(pad->size(), 20000u);
        }
    }
}

TEST(ProfileFile, LargeNumberedSectionReadsInOnePass) {
    TempDir dir;
    std::string text = "[UrlFilter]\n";
    for (int i = 1; i <= 50000; ++i)
        text += "url" + std::to_string(i) + "=http://ads" + std::to_string(i) + ".example/*\n";
    TempDir::writeFile(dir / "Filter.ini", text);
    auto list = ProfileFile(dir / "Filter.ini").readNumbered("UrlFilter", "url");
    ASSERT_EQ(list.size(), 50000u);
    EXPECT_EQ(list.back(), "http://ads50000.example/*");
}

TEST(ProfileFileTemporaries, OnlyOldLeftoversOfAtomicWritesAreRemoved) {
    tarnel::test::TempDir dir;
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto old = now - std::chrono::minutes(5);
    struct File {
        const char* name;
        bool old;
        bool removed;
    };
    const std::vector<File> files = {
        {"Tarnel.ini.tmp-a1B2c3", true, true},    // a killed save
        {"LastVisit.ini.tmp-ZZZZZZ", true, true}, // another one
        {"Tarnel.ini.tmp-q9w8e7", false, false},  // a save that may be under way
        {"notes.tmp-1", true, false},             // the user's, other shapes
        {"x.tmp-abcdefg", true, false},
        {"y.tmp-ab!def", true, false},
        {".tmp-abcdef", true, false},
        {"Tarnel.ini", true, false},
    };
    for (const File& f : files) {
        tarnel::test::TempDir::writeFile(dir / f.name, "x");
        std::filesystem::last_write_time(dir / f.name, f.old ? old : now);
    }
    EXPECT_EQ(tarnel::removeStaleTemporaries(dir.path(), now, std::chrono::seconds(60)), 2);
    for (const File& f : files)
        EXPECT_EQ(std::filesystem::exists(dir / f.name), !f.removed) << f.name;
    EXPECT_EQ(tarnel::removeStaleTemporaries(dir / "missing", now, std::chrono::seconds(60)), 0);
}
