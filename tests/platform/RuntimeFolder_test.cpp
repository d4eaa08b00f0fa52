// The runtime folder of locks and hand-off sockets: only a folder the user owns and no one else may enter.
#include "platform/InstanceLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

constexpr unsigned kOtherUid = 65534;

mode_t modeOf(const std::filesystem::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class RuntimeFolder : public ::testing::Test {
  protected:
    RuntimeFolderInputs inputs() const {
        RuntimeFolderInputs in;
        in.tmpRoot = dir_.path().string();
        in.cacheFolder = (dir_ / "home/.cache/tarnel/run").string();
        in.uid = ::getuid();
        return in;
    }
    std::string shared() const { return (dir_ / ("tarnel-" + std::to_string(::getuid()))).string(); }
    TempDir dir_;
};

} // namespace

TEST_F(RuntimeFolder, SessionFolderOrTheSharedNameWhenPrivate) {
    RuntimeFolderInputs in = inputs();
    ::mkdir((dir_ / "xdg").c_str(), 0700);
    in.xdgRuntimeDir = (dir_ / "xdg").string();
    EXPECT_EQ(chooseRuntimeFolder(in).folder, in.xdgRuntimeDir);

    // A session folder others may enter is passed over; the shared name is made private.
    ::chmod(in.xdgRuntimeDir.c_str(), 0755);
    const RuntimeFolderChoice c = chooseRuntimeFolder(in);
    EXPECT_EQ(c.folder, shared());
    EXPECT_TRUE(c.refused.empty());
    EXPECT_EQ(modeOf(shared()), 0700u);
}

TEST_F(RuntimeFolder, ASquattedOrOpenSharedFolderIsLeftAloneAndNotUsed) {
    struct Squat {
        const char* what;
        bool needsRoot;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Squat> squats = {
        {"open to everyone", false,
         [](const std::string& p) { ::mkdir(p.c_str(), 0700), ::chmod(p.c_str(), 0777); }},
        {"open to the group", false,
         [](const std::string& p) { ::mkdir(p.c_str(), 0700), ::chmod(p.c_str(), 0770); }},
        {"another user's", true,
         [](const std::string& p) {
             ::mkdir(p.c_str(), 0700), (void)!::chown(p.c_str(), kOtherUid, kOtherUid);
         }},
        {"a link to a private folder", false,
         [](const std::string& p) {
             ::mkdir((p + "-target").c_str(), 0700);
             (void)!::symlink((p + "-target").c_str(), p.c_str());
         }},
    };
    for (const Squat& s : squats) {
        SCOPED_TRACE(s.what);
        if (s.needsRoot && ::geteuid() != 0)
            continue; // only root can give a folder to another user
        std::filesystem::remove_all(shared());
        std::filesystem::remove_all(dir_ / "home");
        s.make(shared());
        const mode_t before = modeOf(shared());
        const RuntimeFolderChoice c = chooseRuntimeFolder(inputs());
        EXPECT_EQ(c.refused, shared());
        EXPECT_EQ(c.folder, inputs().cacheFolder);
        EXPECT_TRUE(isPrivateFolder(c.folder, ::getuid()));
        EXPECT_EQ(modeOf(shared()), before); // nothing repaired in someone else's place
    }
}

TEST_F(RuntimeFolder, WithoutAPrivateCacheFolderAFreshOneOfItsOwn) {
    ::mkdir(shared().c_str(), 0700);
    ::chmod(shared().c_str(), 0777);
    RuntimeFolderInputs in = inputs();
    TempDir::writeFile(dir_ / "home", "a file where the folders would go");
    const RuntimeFolderChoice a = chooseRuntimeFolder(in), b = chooseRuntimeFolder(in);
    EXPECT_TRUE(isPrivateFolder(a.folder, ::getuid()));
    EXPECT_NE(a.folder, b.folder);
    EXPECT_EQ(a.folder.rfind(shared() + "-", 0), 0u);
}

TEST(InstanceLock, ALockThatCannotBeOpenedIsNeitherFirstNorKnown) {
    TempDir dir;
    InstanceLock lock((dir / "missing" / "x.lock").string());
    EXPECT_FALSE(lock.known());
    EXPECT_FALSE(lock.isFirst());
    InstanceLock usable((dir / "x.lock").string());
    EXPECT_TRUE(usable.known());
    EXPECT_TRUE(usable.isFirst());
}
