/*
 * Tests start-up helpers that need no GUI: profile-relative paths, the choice between a portable
 * and an installed profile and seeding its settings file, and command-line parsing. It also covers
 * hand-off message framing and .url shortcuts, stored window rectangles and their clamping to
 * screens, registry defaults and mirroring, and the single-instance lock. The lock test forks a
 * child process and talks to it over a pipe, so it needs POSIX fork, pipe and signals.
 */
#include "app/CommandLine.h"
#include "app/FramePlacement.h"
#include "app/ProfilePaths.h"
#include "platform/HandOffMessage.h"
#include "platform/IniRegistry.h"
#include "platform/InstanceLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace tarnel;
using tarnel::test::TempDir;

TEST(ProfilePaths, ResolveProfilePathTable) {
    struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {".\\groups\\", "/opt/tarnel/groups/"},
        {".\\skin", "/opt/tarnel/skin"},
        {"./my groups/", "/opt/tarnel/my groups/"},
        {"/home/u/g/", "/home/u/g/"},
        {"", ""},
        {".", "."},
        {"..\\x", "..\\x"},
    };
    // Only a leading '.' followed by a separator is joined to the base, with backslashes turned
    // into slashes. '.', '..\x', empty and absolute values come back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(resolveProfilePath(c.value, "/opt/tarnel"), c.expected) << c.value;
    // withTrailingSeparator gives .\grp a separator, and a base that ends in '/' does not produce
    // a doubled slash.
    EXPECT_EQ(resolveProfilePath(withTrailingSeparator(".\\grp"), "/opt/tarnel/"), "/opt/tarnel/grp/");
}

TEST(ProfilePaths, ChooseProfileAndSeed) {
    TempDir dir;
    ProfileInputs in{dir / "bin", std::nullopt, true, "", "/home/u", "/usr/share/tarnel/Resource"};
    // Installed (no Resource/ beside the program): the user's config folder, even in a writable folder.
    EXPECT_EQ(chooseProfile(in).resourceDir, "/usr/share/tarnel/Resource");
    // With no XDG_CONFIG_HOME the profile lies under the home folder's .config/tarnel; once it is
    // set, the root moves there.
    EXPECT_EQ(chooseProfile(in).settingsFile, "/home/u/.config/tarnel/User/Tarnel.ini");
    in.xdgConfigHome = "/cfg";
    EXPECT_EQ(chooseProfile(in).root, "/cfg/tarnel");
    // Portable: beside the program while its folder is writable.
    TempDir::writeFile(dir / "bin" / "Resource" / "Tarnel.ini.default", "[Settings]\nKillPop=1\n");
    // A Resource folder with Tarnel.ini.default beside the program makes the profile portable, so
    // the user folder sits next to the program.
    EXPECT_EQ(chooseProfile(in).userDir, dir / "bin" / "User");
    in.exeDirWritable = false;
    // Portable also needs a writable program folder; without write access it falls back to the
    // config folder.
    EXPECT_EQ(chooseProfile(in).root, "/cfg/tarnel");
    in.profileOverride = dir / "p";
    ProfileLayout p = chooseProfile(in);
    // An explicit profile folder wins for the root, while resources still come from beside the
    // program.
    EXPECT_EQ(p.root, dir / "p");
    EXPECT_EQ(p.resourceDir, dir / "bin" / "Resource");

    // Missing folders at several levels are created in one call.
    ASSERT_TRUE(ensureFolderPath(p.userDir / "deep" / "er"));
    // The default copy from the resource folder is written only because the settings file does not
    // exist yet.
    EXPECT_TRUE(seedDefaultFile(p, "Tarnel.ini"));
    EXPECT_EQ(TempDir::readFile(p.settingsFile), "[Settings]\nKillPop=1\n");
    TempDir::writeFile(p.settingsFile, "mine");
    EXPECT_FALSE(seedDefaultFile(p, "Tarnel.ini")); // never overwritten
    EXPECT_EQ(TempDir::readFile(p.settingsFile), "mine");
    EXPECT_FALSE(seedDefaultFile(p, "Missing.ini")); // no default copy: nothing appears
    EXPECT_FALSE(std::filesystem::exists(p.userDir / "Missing.ini"));
}

TEST(CommandLine, Table) {
    struct {
        std::vector<std::string> args;
        const char* target;
        bool quiet;
        bool error;
    } cases[] = {
        {{}, "", false, false},
        {{"http://a/"}, "http://a/", false, false},
        {{"--profile", "/p", "--screenshot", "o.png", "x.html"}, "x.html", false, false},
        {{"/RegServer"}, "", true, false},
        {{"-embedding"}, "", true, false},
        {{"-Automation", "http://a/"}, "http://a/", true, false},
        {{"--profile"}, "", false, true},
        {{"--bogus"}, "", false, true},
        {{"a", "b"}, "a", false, true},
    };
    for (const auto& c : cases) {
        // Each case checks the target, the quiet-end flag and whether an error was set. --profile
        // and --screenshot take the next argument, so x.html is the target. A second plain
        // argument is an error, though the first stays the target.
        CommandLine cl = parseCommandLine(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(cl.target, c.target) << joined;
        EXPECT_EQ(cl.endQuietly, c.quiet) << joined;
        EXPECT_EQ(!cl.error.empty(), c.error) << joined;
    }
    CommandLine cl = parseCommandLine({"--profile", "/p", "--screenshot", "o.png"});
    EXPECT_EQ(cl.profileDir.value_or(""), "/p");
    EXPECT_EQ(cl.screenshot.value_or(""), "o.png");
}

TEST(HandOff, MessageFramingAndShortcuts) {
    auto bytes = HandOffMessage::encode("http://例子.test/");
    ASSERT_TRUE(bytes);
    HandOffMessage m;
    // Arrives in pieces.
    for (size_t i = 0; i + 1 < bytes->size(); ++i)
        ASSERT_EQ(m.feed(bytes->substr(i, 1)), HandOffMessage::State::NeedMore);
    ASSERT_EQ(m.feed(bytes->substr(bytes->size() - 1)), HandOffMessage::State::Done);
    EXPECT_EQ(m.text(), "http://例子.test/");
    EXPECT_EQ(m.kind(), HandOffMessage::Kind::Open);
    HandOffMessage show;
    EXPECT_EQ(show.feed(*HandOffMessage::encode("", HandOffMessage::Kind::Show)),
              HandOffMessage::State::Done);
    EXPECT_EQ(show.kind(), HandOffMessage::Kind::Show);
    HandOffMessage badKind;
    // A frame whose kind byte names no known kind is Invalid even though its length matches.
    EXPECT_EQ(badKind.feed(std::string("\0\0\0\2Xa", 6)), HandOffMessage::State::Invalid);

    // encode refuses text longer than kMaxText and returns no bytes.
    EXPECT_FALSE(HandOffMessage::encode(std::string(HandOffMessage::kMaxText + 1, 'x')));
    HandOffMessage huge;
    // A declared length above the limit is refused from the header alone, before any text arrives.
    EXPECT_EQ(huge.feed(std::string("\x7f\0\0\0", 4)), HandOffMessage::State::Invalid);
    HandOffMessage extra;
    // Bytes beyond the declared length make the frame Invalid rather than being kept for a next
    // message.
    EXPECT_EQ(extra.feed(std::string("\0\0\0\2Oab", 7)), HandOffMessage::State::Invalid);

    TempDir dir;
    TempDir::writeFile(dir / "a.URL", "[InternetShortcut]\r\nURL=http://example.test/x\r\n");
    TempDir::writeFile(dir / "b.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    // The check ignores case (.URL matches) and needs the dotted suffix, so a web address ending
    // in "url" does not count.
    EXPECT_TRUE(endsWithUrlExtension((dir / "a.URL").string()));
    EXPECT_FALSE(endsWithUrlExtension("http://a/url"));
    EXPECT_EQ(readInternetShortcut((dir / "a.URL").string()), "http://example.test/x");
    // A shortcut with no URL= line gives an empty string.
    EXPECT_EQ(readInternetShortcut((dir / "b.url").string()), "");
    // Relative file names become absolute against the given folder; web addresses and absolute
    // paths pass through.
    EXPECT_EQ(absoluteTarget("a.URL", dir.path().string()), (dir / "a.URL").string());
    EXPECT_EQ(absoluteTarget("http://x/", dir.path().string()), "http://x/");
    EXPECT_EQ(absoluteTarget("/abs/f", dir.path().string()), "/abs/f");
}

TEST(FramePlacement, StoredRectRuleAndClamp) {
    // A zero width is no stored window. The second argument is accepted only from -20 to 1999,
    // both ends included.
    EXPECT_FALSE(storedFrameRect(10, 10, 0, 400));
    EXPECT_FALSE(storedFrameRect(10, -21, 500, 400));
    EXPECT_TRUE(storedFrameRect(10, -20, 500, 400));
    EXPECT_TRUE(storedFrameRect(10, 1999, 500, 400));
    EXPECT_FALSE(storedFrameRect(10, 2000, 500, 400));
    // A size below 1 (a hand edit, a number read wrapped) is no stored window.
    EXPECT_FALSE(storedFrameRect(10, 10, -500, 400));
    EXPECT_FALSE(storedFrameRect(10, 10, 500, -1));

    std::vector<Rect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    Rect onSecond{2000, 100, 800, 600};
    EXPECT_EQ(clampToScreens(onSecond, screens), onSecond);
    // Reachable but far larger than its screen: it shrinks to the screen and stays where it is.
    EXPECT_EQ(clampToScreens({100, 50, 2000000000, 900000}, screens), (Rect{100, 50, 1920, 1080}));
    Rect gone{5000, 100, 800, 600};
    // On no screen at all: x is moved to 1920 - 800 = 1120 so the window fits the only screen, and
    // y is unchanged.
    EXPECT_EQ(clampToScreens(gone, {{0, 0, 1920, 1080}}), (Rect{1120, 100, 800, 600}));
    // Larger than the screen and starting off its top-left corner, so both position and size clamp
    // to the screen itself.
    EXPECT_EQ(clampToScreens({-3000, -500, 4000, 3000}, {{0, 0, 1920, 1080}}), (Rect{0, 0, 1920, 1080}));
}

TEST(Registry, FreshValuesAndSilentMirror) {
    TempDir dir;
    IniRegistry r(ProfileFile(dir / "Registry.ini"));
    // With an empty registry file the flags are 0x70; writing "no" for inline videos removes 0x20,
    // giving 0x50.
    EXPECT_EQ(currentDownloadFlags(r), 0x70);
    r.writeString(reg::kBrowserMain, reg::kDisplayInlineVideos, "no");
    EXPECT_EQ(currentDownloadFlags(r), 0x50);
    // mirrorSilent writes the silent state into the script-debugger key as "no" or "yes".
    mirrorSilent(r, false);
    EXPECT_EQ(r.readString(reg::kBrowserMain, reg::kDisableScriptDebugger), "no");
    mirrorSilent(r, true);
    EXPECT_EQ(r.readString(reg::kBrowserMain, reg::kDisableScriptDebugger), "yes");
}

TEST(InstanceLock, FirstHoldsUntilItsProcessDies) {
    TempDir dir;
    std::string file = (dir / "x.lock").string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child takes the lock and reports over the pipe. The parent blocks on that byte, so its
    // own check runs while the child holds the lock.
    pid_t child = fork();
    if (child == 0) {
        InstanceLock lock(file);
        char c = lock.isFirst() ? '1' : '0';
        (void)!write(ready[1], &c, 1);
        pause(); // killed below, without any clean-up
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    EXPECT_FALSE(InstanceLock(file).isFirst());
    // SIGKILL runs no destructors and leaves the lock file behind; a new lock must still be first
    // because the process that held it is gone.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(InstanceLock(file).isFirst()); // the stale lock file does not count
}
