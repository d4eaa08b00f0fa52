/*
 * Checks where SkinFiles finds a skin's bitmap and which skins it offers. The named skin is
 * searched in the user's root and the shipped folder. A file the skin lacks falls back to the
 * default skin, with the user's copy before the shipped one. resolveProfilePath turns a configured
 * skin root into a full path.
 */
#include "app/ProfilePaths.h"
#include "chrome/SkinFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

TEST(SkinFiles, ASkinHoldingOnlyGoTakesEverythingElseFromDefault) {
    TempDir dir;
    const auto root = dir.path() / "skin";
    const auto shipped = dir.path() / "Resource" / "skin";
    TempDir::writeFile(root / "blue" / "Go.bmp", "blue go");
    TempDir::writeFile(root / "default" / "Go.bmp", "user default go");
    TempDir::writeFile(shipped / "default" / "Go.bmp", "shipped go");
    TempDir::writeFile(shipped / "default" / "TaskBar.bmp", "shipped tabs");
    TempDir::writeFile(shipped / "green" / "TaskBar.bmp", "green tabs");

    struct Case {
        const char* skin;
        const char* file;
        const char* found; // path below the temp folder, or nothing
    };
    const Case cases[] = {
        {"blue", "Go.bmp", "skin/blue/Go.bmp"},
        {"blue", "TaskBar.bmp", "Resource/skin/default/TaskBar.bmp"},
        {"default", "Go.bmp", "skin/default/Go.bmp"}, // the user's copy before the shipped one
        {"green", "TaskBar.bmp", "Resource/skin/green/TaskBar.bmp"},
        {"green", "Go.bmp", "skin/default/Go.bmp"},
        {"missing", "Go.bmp", "skin/default/Go.bmp"},
        {"", "TaskBar.bmp", "Resource/skin/default/TaskBar.bmp"}, // no name is the default skin
        {"../Resource/skin/green", "TaskBar.bmp", "Resource/skin/default/TaskBar.bmp"},
        {"blue", "BackGround.bmp", nullptr},
    };
    for (const Case& c : cases) {
        const auto found = SkinFiles(root, c.skin, shipped).find(c.file);
        if (!c.found)
            EXPECT_FALSE(found) << c.skin << " " << c.file;
        else
            EXPECT_EQ(found.value_or(""), dir.path() / c.found) << c.skin << " " << c.file;
    }
    // findOwn skips the default fallback, so a file only the default skin has is not found.
    EXPECT_FALSE(SkinFiles(root, "blue", shipped).findOwn("TaskBar.bmp")) << "the skin's own files only";

    // The choice offers each folder once, the default first; stray files are not skins.
    TempDir::writeFile(root / "stray.bmp", "not a skin");
    // Folders from both roots are merged without repeats, with default first. A missing user root
    // still lists the shipped skins.
    EXPECT_EQ(SkinFiles::available(root, shipped), (std::vector<std::string>{"default", "blue", "green"}));
    EXPECT_EQ(SkinFiles::available(dir.path() / "none", shipped),
              (std::vector<std::string>{"default", "green"}));
}

// A ".\\" path is placed under the given program folder with its backslashes turned into slashes.
// An absolute path is returned unchanged. The two-argument SkinFiles still finds the skin's own
// file.
TEST(SkinFiles, ADotBackslashSkinPathLiesBelowTheProgramFolder) {
    TempDir dir;
    TempDir::writeFile(dir.path() / "skins" / "mine" / "blue" / "Go.bmp", "go");
    const std::string root = resolveProfilePath(".\\skins\\mine", dir.path());
    EXPECT_EQ(root, (dir.path() / "skins/mine").string());
    EXPECT_TRUE(SkinFiles(root, "blue").find("Go.bmp"));
    EXPECT_EQ(resolveProfilePath("/opt/skins", dir.path()), "/opt/skins");
}
