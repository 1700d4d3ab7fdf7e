// Opening files: no sharing within the process or with others, open modes,
// what can't be opened, and the mode and descriptor flags of what is made.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>

#include "platform/File.h"
#include "tests/platform/FolderFiles.h"
#include "tests/support/OtherUser.h"

namespace {

using platform::FileHandle;

// Runs body in a child process and returns its exit status (-1 when it died).
template <typename Body>
int InChild(Body body)
{
    // The child gets a copy of the parent's memory, so what the body captures by reference is
    // readable there, but changes it makes are lost. The exit status is the one result that comes
    // back.
    pid_t child = fork();
    if (child == 0) {
        // _exit skips the atexit handlers and stdio flushing that the child inherited, so the
        // parent's buffered test output isn't printed twice. Just the low eight bits of the
        // returned int reach the parent.
        _exit(body());
    }
    int status = 0;
    // A failed fork is tested first because waitpid(-1, ...) would wait for any child. WIFEXITED
    // comes last, since status means something only after waitpid has filled it in.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(FileSharing, ReadersShareAndKeepWritersOutInProcess)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "take.wav", "RIFF1234WAVE");
    FileHandle held = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(held, nullptr);

    // The same file under a case-blind name is the same file, read beside the first reader.
    FileHandle second = platform::FileOpenExisting(scratch.File("TAKE.WAV").c_str());
    // Two read handles are open at once from here on, which the closes below take down one at a
    // time.
    EXPECT_NE(second, nullptr);
    // A create-always of a file being read fails, says why, and leaves its bytes alone.
    errno = 0;
    EXPECT_EQ(platform::FileCreateAlways(path.c_str()), nullptr);
    EXPECT_EQ(errno, EWOULDBLOCK);
    // The content is checked as well as the result: a create that truncated before it found the
    // file held would return nullptr and still leave it empty.
    EXPECT_EQ(ReadText(path), "RIFF1234WAVE");
    platform::FileClose(second);
    EXPECT_EQ(platform::FileCreateAlways(path.c_str()), nullptr) << "one reader still holds it";

    // The last reader goes here, so the same create that failed twice above must now succeed.
    ASSERT_EQ(platform::FileClose(held), 1);
    FileHandle writer = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(writer, nullptr);
    errno = 0;
    // The other direction of the rule: the file exists and is readable, so the writer's hold is
    // what can refuse this open.
    EXPECT_EQ(platform::FileOpenExisting(path.c_str()), nullptr) << "a writer holds it";
    EXPECT_EQ(errno, EWOULDBLOCK);
    platform::FileClose(writer);
}

TEST(FileSharing, CreatedFileIsHeldToo)
{
    testsupport::TempFolder scratch;
    std::string path = scratch.File("new.wav");
    // No file of this name existed before, so the hold tested below has to come from the create
    // itself.
    FileHandle created = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(platform::FileOpenExisting(path.c_str()), nullptr);
    EXPECT_EQ(platform::FileCreateAlways(path.c_str()), nullptr);
    platform::FileClose(created);
}

TEST(FileSharing, AnotherProcessCannotLockAHeldFile)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "take.wav", "RIFF");
    FileHandle held = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(held, nullptr);
    int result = InChild([&] {
        // The child opens the path itself because flock belongs to the open file description. A
        // descriptor inherited through fork would share the parent's lock, and locking it would
        // not conflict. Exit status 2 tells a failed open from a failed expectation.
        int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) {
            return 2;
        }
        // LOCK_NB is needed: a blocking flock would wait for the parent, which is itself waiting
        // in waitpid. An exclusive lock conflicts with shared and exclusive ones alike, so it
        // detects a reader's hold too. The && binds before the ?:, so 0 needs both the refusal and
        // the right errno.
        return flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "another process got the lock on a held file";
    platform::FileClose(held);
    // A fresh child now takes the same lock and must get it. Its lock ends with the process, so
    // nothing is left behind for later opens.
    EXPECT_EQ(InChild([&] {
                  int fd = open(path.c_str(), O_RDONLY);
                  return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
              }),
              0)
        << "closing did not give the file up";
}

TEST(FileSharing, FileLockedByAnotherProcessCannotBeOpened)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "take.wav", "RIFF");
    // Two pipes keep the processes in step: ready tells the parent that the lock is taken, release
    // keeps the child alive, and so holding the lock, until the parent has tried its opens.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = open(path.c_str(), O_RDONLY);
        // The byte carries the outcome of open and flock, so a child that could not get the lock
        // reports 'n' and the test stops at the parent's check.
        char signal = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        (void)!write(ready[1], &signal, 1);
        (void)!read(release[0], &signal, 1);
        // The child never unlocks explicitly; the kernel drops the lock when its descriptor closes
        // at exit.
        _exit(0);
    }
    char signal = 0;
    // Blocks until the child has reported. Without this wait the opens below could run before the
    // lock exists and succeed.
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'y');

    EXPECT_EQ(platform::FileOpenExisting(path.c_str()), nullptr);
    EXPECT_EQ(platform::FileCreateAlways(path.c_str()), nullptr);
    // The refused create must not have truncated the file that the other process holds.
    EXPECT_EQ(ReadText(path), "RIFF");

    ASSERT_EQ(write(release[1], "x", 1), 1);
    // Reaping the child before the next open matters: sending the byte just wakes it, and the lock
    // is gone for certain once it has exited.
    waitpid(child, nullptr, 0);
    FileHandle after = platform::FileOpenExisting(path.c_str());
    EXPECT_NE(after, nullptr);
    platform::FileClose(after);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        close(fd);
    }
}

TEST(FileOpen, OnlyRegularFilesOpen)
{
    testsupport::TempFolder scratch;
    // The folder's name ends in .wav, so a refusal can't be explained by the name.
    std::string folder = scratch.MakeFolder("x.wav");
    std::string fifo = scratch.File("pipe.wav");
    // Mode 0600 lets the owner read and write, so missing permission isn't what refuses the FIFO.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_EQ(platform::FileOpenExisting(folder.c_str()), nullptr);
    EXPECT_EQ(platform::FileCreateAlways(folder.c_str()), nullptr);
    // A FIFO without a writer would block a plain open forever.
    EXPECT_EQ(platform::FileOpenExisting(fifo.c_str()), nullptr);
    EXPECT_EQ(platform::FileCreateAlways(fifo.c_str()), nullptr);
    EXPECT_EQ(platform::FileOpenExisting(scratch.File("missing.wav").c_str()), nullptr);
    // Create makes the file but not the folders that lead to it.
    EXPECT_EQ(platform::FileCreateAlways(scratch.File("no/such/folder.wav").c_str()), nullptr);
}

// Each refusal of an open keeps its reason in errno; what is no file is looked at, not opened.
TEST(FileOpen, RefusalsKeepTheirReason)
{
    testsupport::TempFolder scratch;
    PutFile(scratch, "take.wav", "RIFF");
    scratch.MakeFolder("x.wav");
    ASSERT_EQ(mkfifo(scratch.File("pipe.wav").c_str(), 0600), 0);
    // A link to a character device separates the two opens: the path open follows it and reports
    // ENODEV for the device, the folder open stops at the link with ELOOP.
    ASSERT_EQ(symlink("/dev/zero", scratch.File("zero.wav").c_str()), 0);
    ASSERT_EQ(symlink("take.wav", scratch.File("link.wav").c_str()), 0);
    // The last component is 300 + 4 = 304 bytes, above the 255 that Linux file systems commonly
    // allow for one name.
    const std::string tooLong = scratch.Path() + "/" + std::string(300, 'a') + ".wav";
    struct Case {
        const char* name;
        int expected;  // errno of the path open; 0: it opens
        int expectedAt;  // errno of the open through the folder, which follows no link
    };
    // Two rows show where the opens differ on a file that is there. TAKE.WAV opens by path through
    // the case-blind lookup, but the folder open wants the exact name and gives ENOENT. link.wav
    // leads to a regular file, yet the folder open still refuses it with ELOOP.
    const Case cases[] = {
        {"take.wav", 0, 0},
        {"TAKE.WAV", 0, ENOENT},
        {"x.wav", EISDIR, EISDIR},
        {"pipe.wav", ENODEV, ENODEV},
        {"zero.wav", ENODEV, ELOOP},
        {"link.wav", 0, ELOOP},
        {"missing.wav", ENOENT, ENOENT},
    };
    const int folder = open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (const Case& c : cases) {
        // Cleared for each open, so an errno left by the previous row can't pass for this one's
        // reason.
        errno = 0;
        FileHandle byPath = platform::FileOpenExisting(scratch.File(c.name).c_str());
        EXPECT_EQ(byPath == nullptr ? errno : 0, c.expected) << c.name;
        // On the refused rows this passes nullptr, so the loop relies on FileClose accepting it.
        // errno has already been compared by then.
        platform::FileClose(byPath);
        errno = 0;
        FileHandle byFolder = platform::FileOpenExistingAt(folder, c.name);
        EXPECT_EQ(byFolder == nullptr ? errno : 0, c.expectedAt) << c.name;
        platform::FileClose(byFolder);
    }
    close(folder);
    errno = 0;
    EXPECT_EQ(platform::FileOpenExisting(tooLong.c_str()), nullptr);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

// Root reads everything, so the unreadable file is tried by a child that gave up root.
TEST(FileOpen, AnUnreadableFileIsPermissionDeniedNotHeld)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "take.wav", "RIFF");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The other user must be able to pass through the folder. Otherwise EACCES would come from the
    // folder, and the file's own mode would go untested.
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    EXPECT_EQ(testsupport::AsOtherUser([&] {
                  errno = 0;
                  // A held file gives EWOULDBLOCK, so requiring EACCES keeps the two refusals
                  // apart. The check runs inside the body because errno belongs to the process
                  // that made the call.
                  return platform::FileOpenExisting(path.c_str()) == nullptr && errno == EACCES ? 0 : 1;
              }),
              0);
}

TEST(FileOpen, CreateAlwaysTruncatesAndOpenExistingNeverWrites)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "take.wav", "old content");
    FileHandle reader = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(reader, nullptr);
    // The 99 is a marker: finding 0 afterwards proves that the failing write stored a count.
    uint32_t written = 99;
    EXPECT_EQ(platform::FileWrite(reader, "x", 1, &written), 0);
    EXPECT_EQ(written, 0u);
    // Close still reports success, so a write refused on a read handle doesn't count as lost data.
    EXPECT_EQ(platform::FileClose(reader), 1);
    EXPECT_EQ(ReadText(path), "old content");

    FileHandle writer = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(writer, nullptr);
    // The size is read before any write, so the old 11 bytes must go at the open, not at the
    // close.
    EXPECT_EQ(platform::FileSize(writer), 0);
    EXPECT_EQ(platform::FileClose(writer), 1);
    EXPECT_EQ(ReadText(path), "");
}

TEST(FileOpen, OpenExistingFindsACaseBlindName)
{
    testsupport::TempFolder scratch;
    PutFile(scratch, "Take_1.WAV", "abc");
    FileHandle file = platform::FileOpenExisting(scratch.File("take_1.wav").c_str());
    ASSERT_NE(file, nullptr);
    // Three bytes is the length of "abc", so the existing Take_1.WAV was opened, not a new empty
    // file.
    EXPECT_EQ(platform::FileSize(file), 3);
    platform::FileClose(file);
}

TEST(FileOpen, NewFilesGet0666LessTheUmask)
{
    testsupport::TempFolder scratch;
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        // A name of its own for each mask, since the umask acts when a file is created and not
        // when an existing one is truncated. The number is decimal: 022 gives mode18.wav.
        std::string path = scratch.File("mode" + std::to_string(mask) + ".wav");
        mode_t previous = umask(mask);
        FileHandle file = platform::FileCreateAlways(path.c_str());
        // The umask belongs to the whole process, so it is put back before an assertion can leave
        // the test.
        umask(previous);
        ASSERT_NE(file, nullptr);
        platform::FileClose(file);
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // For example 0666 & ~022 is 0644, and 0666 & ~077 is 0600.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
}

TEST(FileOpen, DescriptorsAreClosedOnExec)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "take.wav", "RIFF");
    FileHandle file = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(file, nullptr);
    // Find our descriptor among the process's open ones by what it names.
    std::string canonical = std::filesystem::canonical(path).string();
    int found = -1;
    DIR* fds = opendir("/proc/self/fd");
    ASSERT_NE(fds, nullptr);
    while (dirent* entry = readdir(fds)) {
        char target[PATH_MAX] = {};
        std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink writes no terminator; the zeroed buffer and the size less one supply it. It
        // fails on "." and "..", which are no links, so std::stoi below sees just numbers.
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 && canonical == target) {
            found = std::stoi(entry->d_name);
        }
    }
    closedir(fds);
    ASSERT_GE(found, 0);
    EXPECT_NE(fcntl(found, F_GETFD) & FD_CLOEXEC, 0);
    platform::FileClose(file);
}

}  // namespace
