// Deleting, creating one folder level, and the volume test.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "tests/platform/FolderFiles.h"

namespace {

namespace fs = std::filesystem;

TEST(DeleteFile, DeletesTheExactNameElseTheCaseBlindOne)
{
    testsupport::TempFolder scratch;
    PutFile(scratch, "take_1.wav");
    PutFile(scratch, "Take_2.WAV");
    EXPECT_EQ(platform::DeleteFileAt(scratch.File("take_1.wav").c_str()), 1);
    // No entry has this exact spelling, so the delete has to fall back to Take_2.WAV.
    EXPECT_EQ(platform::DeleteFileAt(scratch.File("take_2.wav").c_str()), 1);
    EXPECT_FALSE(fs::exists(scratch.File("take_1.wav")));
    EXPECT_FALSE(fs::exists(scratch.File("Take_2.WAV")));
    // With both files gone neither the exact nor the case-blind lookup finds a name, and the
    // result is 0.
    EXPECT_EQ(platform::DeleteFileAt(scratch.File("take_1.wav").c_str()), 0);
}

TEST(DeleteFile, RefusesFoldersAndHeldFiles)
{
    testsupport::TempFolder scratch;
    std::string folder = scratch.MakeFolder("x.wav");
    std::string path = PutFile(scratch, "held.wav", "RIFF");
    EXPECT_EQ(platform::DeleteFileAt(folder.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(folder));

    platform::FileHandle held = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(held, nullptr);
    // Unlinking an open file would normally succeed on Linux, so the refusal comes from the
    // platform layer honouring the hold. The same call succeeds once the handle is closed.
    EXPECT_EQ(platform::DeleteFileAt(path.c_str()), 0);
    EXPECT_TRUE(fs::exists(path));
    platform::FileClose(held);
    EXPECT_EQ(platform::DeleteFileAt(path.c_str()), 1);
}

TEST(DeleteFile, RemovesALinkNotWhatItPointsAt)
{
    testsupport::TempFolder scratch;
    std::string target = PutFile(scratch, "real.wav", "RIFF");
    fs::create_symlink(target, scratch.File("link.wav"));
    // The lookup must not resolve the link first, or the target would be the one to go.
    EXPECT_EQ(platform::DeleteFileAt(scratch.File("link.wav").c_str()), 1);
    EXPECT_FALSE(fs::is_symlink(scratch.File("link.wav")));
    EXPECT_TRUE(fs::exists(target));
}

TEST(CreateFolder, MakesOneLevelOnly)
{
    testsupport::TempFolder scratch;
    EXPECT_EQ(platform::CreateFolder(scratch.File("take").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(scratch.File("take")));
    // An existing folder counts as failure, so a caller can't read 0 as "the folder is not there".
    EXPECT_EQ(platform::CreateFolder(scratch.File("take").c_str()), 0);
    EXPECT_EQ(platform::CreateFolder(scratch.File("a/b").c_str()), 0);
    // The failed call must not leave the upper level behind.
    EXPECT_FALSE(fs::exists(scratch.File("a")));
}

TEST(VolumeTest, AcceptsWritableFoldersOnly)
{
    testsupport::TempFolder scratch;
    std::string file = PutFile(scratch, "take.wav");
    EXPECT_EQ(platform::IsWritableVolumeFolder("/"), 1);
    EXPECT_EQ(platform::IsWritableVolumeFolder(scratch.Path().c_str()), 1);
    // A trailing separator doesn't change the answer for a folder.
    EXPECT_EQ(platform::IsWritableVolumeFolder((scratch.Path() + "/").c_str()), 1);
    EXPECT_EQ(platform::IsWritableVolumeFolder(file.c_str()), 0);
    EXPECT_EQ(platform::IsWritableVolumeFolder(scratch.File("missing").c_str()), 0);
    EXPECT_EQ(platform::IsWritableVolumeFolder(""), 0);
}

// A read-only mount needs a private mount namespace; where the machine gives
// none (no privilege), the case is skipped.
TEST(VolumeTest, RefusesAReadOnlyMount)
{
    testsupport::TempFolder scratch;
    std::string mountPoint = scratch.MakeFolder("ro");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount namespace alone needs privilege. The second attempt adds a user namespace, in
        // which the child holds the capabilities needed to mount.
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            // 77 stands for "can't be tested here" and is kept apart from 1, a wrong answer. The
            // parent turns it into a skip, because GTEST_SKIP in the child would mark just the
            // child's copy of the test.
            _exit(77);
        }
        // Private first, so the mount below never shows outside this child.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0) {
            _exit(77);
        }
        // No unmount is needed: the mount disappears with the namespace when the child, its last
        // process, exits.
        _exit(platform::IsWritableVolumeFolder(mountPoint.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no private mount namespace here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
