// COutputFile: the final name holds the old file until the new one is committed; nothing else stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "job/OutputFile.h"
#include "platform/Folder.h"
#include "platform/SystemCalls.h"
#include "tests/support/CaseFolding.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Drives COutputFile through its whole life in a real temporary folder: Create opens a CWaveFile
// under a hidden name, the test writes through that CWaveFile, and Commit or Abandon ends it. The
// checks are made on the folder's names and the bytes on disk, with kOld as the earlier file's
// content and kBody as the new one's. Other tests put something in the way first, such as
// leftovers, links, a second writer or a failing disk, and check that files which are not the
// output's own survive.
const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
// The RIFF size field is zero on purpose: closing must fill in 4, which is these 12 bytes less the
// 8 of the header.
const uint8_t kBody[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};

class OutputFileTest : public testing::Test {
protected:
    // Sorted, because a directory iterator gives no fixed order and the tests compare whole lists.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Creates the output and writes a whole little RIFF header into it.
    void CreateAndWrite(COutputFile& output, CWaveFile& wave, bool sync = false)
    {
        std::string message;
        ASSERT_TRUE(output.Create(folder.Get(), "take.wav", final.c_str(), &wave, sync, &message)) << message;
        ASSERT_EQ(wave.Write(kBody, sizeof kBody), sizeof kBody);
    }

    // Members are initialised in this order, each from the ones above it, so they must not be
    // reordered.
    testsupport::TempFolder temp;
    std::string out = temp.MakeFolder("out");
    std::string final = out + "/take.wav";
    platform::FolderDescriptor folder{platform::OpenFolder(out.c_str())};
};

TEST_F(OutputFileTest, WritesUnderAHiddenNameThatNoWaveScanListsUntilCommitted)
{
    ASSERT_TRUE(WriteFileBytes(final, kOld));
    // The second pass finds the first pass's committed file as its old one, which is why the size
    // expected below is 12 with sync and 3 without.
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "sync" : "no sync");
        CWaveFile wave;
        COutputFile output;
        CreateAndWrite(output, wave, sync);
        // The temporary file, and the claim on the final name: a second name of the same file.
        const std::vector<std::string> during = Names();
        ASSERT_EQ(during.size(), 3u);
        // Both names begin with ".take.wav."; the process number's digit sorts before the "t" of
        // "tmp", so the temporary file comes first.
        const std::string& temporary = during[0];
        EXPECT_EQ(temporary.rfind(".take.wav." + std::to_string(getpid()) + "-", 0), 0u) << temporary;
        EXPECT_EQ(temporary.substr(temporary.size() - 4), ".tmp");
        EXPECT_EQ(during[1], ".take.wav.tmp");
        // The same file under two names, not a copy.
        EXPECT_TRUE(std::filesystem::equivalent(out + "/" + temporary, out + "/" + during[1]));
        EXPECT_EQ(ReadFileBytes(final).size(), sync ? 12u : kOld.size()) << "the final name keeps the old file";

        std::string message;
        ASSERT_TRUE(output.Commit(&message)) << message;
        EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
        const std::vector<uint8_t> written = ReadFileBytes(final);
        ASSERT_EQ(written.size(), sizeof kBody);
        EXPECT_EQ(testsupport::LE32At(written, 4), 4u) << "Close fixed the RIFF size";
    }
}

TEST_F(OutputFileTest, AbandonAndDestructionWithoutCommitKeepTheOldFileAndLeaveNothing)
{
    ASSERT_TRUE(WriteFileBytes(final, kOld));
    {
        CWaveFile wave;
        COutputFile output;
        CreateAndWrite(output, wave);
        output.Abandon();
        EXPECT_FALSE(wave.IsOpen());
    }
    {
        CWaveFile wave;
        COutputFile output;
        CreateAndWrite(output, wave);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
    EXPECT_EQ(ReadFileBytes(final), kOld);
}

TEST_F(OutputFileTest, ALeftoverOfAKilledRunGoesAndOneThatALiveJobHoldsRefusesTheSecondWriter)
{
    // It has the form of a temporary name of take.wav, with a process number and a counter, so
    // Create removes it. The other two must stay: one has no number there, and one belongs to
    // take_1.wav.
    const std::string leftover = out + "/.take.wav.999999-1.tmp";
    const std::string other = out + "/.take.wav.x.tmp";  // not of our making: stays
    const std::string otherSet = out + "/.take_1.wav.999999-1.tmp";
    for (const std::string& path : {leftover, other, otherSet}) {
        ASSERT_TRUE(WriteFileBytes(path, kOld));
    }
    CWaveFile wave;
    COutputFile output;
    CreateAndWrite(output, wave);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(otherSet));

    // A second job on the same file finds the first one's temporary file held.
    CWaveFile second;
    COutputFile secondOutput;
    std::string message;
    EXPECT_FALSE(secondOutput.Create(folder.Get(), "take.wav", final.c_str(), &second, false, &message));
    EXPECT_EQ(message, final + "\r\n\r\nAnother job is writing this file, so it was left to that job.");
    EXPECT_FALSE(second.IsOpen());
    // The refused second Create must not have disturbed the first job, which can still commit.
    ASSERT_TRUE(output.Commit(&message)) << message;
}

TEST_F(OutputFileTest, AnOldFileThatAnotherProgramHoldsIsRefusedAndNothingIsLeft)
{
    ASSERT_TRUE(WriteFileBytes(final, kOld));
    CWaveFile holder;
    // Opening the old file for reading is enough to make Create refuse.
    ASSERT_TRUE(holder.OpenRead(final.c_str()));
    CWaveFile wave;
    COutputFile output;
    std::string message;
    EXPECT_FALSE(output.Create(folder.Get(), "take.wav", final.c_str(), &wave, false, &message));
    EXPECT_EQ(message, final + "\r\n\r\nAnother program holds the existing file, so it was left as it was.");
    // The refusal comes from Create, so even without Commit or Abandon no hidden name may remain.
    EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
}

// On a case-sensitive file system a name in another case is another file: never replaced,
// never removed.
TEST_F(OutputFileTest, AFileWhoseNameDiffersOnlyInCaseIsAnotherFileAndStays)
{
    ASSERT_TRUE(WriteFileBytes(out + "/TAKE.WAV", kOld));
    CWaveFile wave;
    COutputFile output;
    CreateAndWrite(output, wave);
    std::string message;
    ASSERT_TRUE(output.Commit(&message)) << message;
    // Upper case sorts before lower case here. The extra parentheses keep the commas of the list
    // from splitting the macro's arguments.
    EXPECT_EQ(Names(), (std::vector<std::string>{"TAKE.WAV", "take.wav"}));
    EXPECT_EQ(ReadFileBytes(out + "/TAKE.WAV"), kOld);
}

TEST_F(OutputFileTest, OnACaseFoldingFileSystemTheFileFoundKeepsItsSpellingAndIsReplaced)
{
    ASSERT_TRUE(WriteFileBytes(out + "/TAKE.WAV", kOld));
    // Nothing calls this object again, so it has to be a named local that lives until the test
    // ends. The file is written before it, under the upper-case spelling.
    testsupport::CaseFoldingFileSystem folding;
    CWaveFile wave;
    COutputFile output;
    // Create is asked for "take.wav", but the file that exists as "TAKE.WAV" is the one to
    // replace.
    CreateAndWrite(output, wave);
    EXPECT_EQ(ReadFileBytes(out + "/TAKE.WAV"), kOld) << "kept until the new file is complete";
    std::string message;
    ASSERT_TRUE(output.Commit(&message)) << message;
    EXPECT_EQ(Names(), std::vector<std::string>{"TAKE.WAV"});
    EXPECT_EQ(ReadFileBytes(out + "/TAKE.WAV").size(), sizeof kBody);
}

TEST_F(OutputFileTest, ALinkUnderTheFinalNameIsReplacedNotFollowed)
{
    const std::string victim = temp.File("victim.wav");
    ASSERT_TRUE(WriteFileBytes(victim, kOld));
    // The link leads out of the output folder, so writing through it would change a file
    // elsewhere.
    ASSERT_EQ(symlink(victim.c_str(), final.c_str()), 0);
    CWaveFile wave;
    COutputFile output;
    CreateAndWrite(output, wave);
    std::string message;
    ASSERT_TRUE(output.Commit(&message)) << message;
    EXPECT_FALSE(std::filesystem::is_symlink(final));
    EXPECT_EQ(ReadFileBytes(final).size(), sizeof kBody);
    EXPECT_EQ(ReadFileBytes(victim), kOld);
}

// Links and folders that someone put under the next temporary names are passed over, never
// opened or followed; the output is written under a later name.
TEST_F(OutputFileTest, PlantedTemporaryNamesArePassedOver)
{
    const std::string victim = temp.File("victim.wav");
    ASSERT_TRUE(WriteFileBytes(victim, kOld));
    for (int n = 1; n <= 90; ++n) {
        // The same form as the temporary names checked in the first test, with this process's
        // number.
        const std::string planted = out + "/.take.wav." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
        // Even numbers become links to the victim and odd ones folders, 45 of each, so both kinds
        // are met whichever number comes next.
        if (n % 2 == 0) {
            ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
        } else {
            std::filesystem::create_directory(planted);
        }
    }
    CWaveFile wave;
    COutputFile output;
    CreateAndWrite(output, wave);
    std::string message;
    ASSERT_TRUE(output.Commit(&message)) << message;
    EXPECT_EQ(ReadFileBytes(final).size(), sizeof kBody);
    EXPECT_EQ(ReadFileBytes(victim), kOld);
    // The 90 planted names and take.wav. They look like temporary files of this very process, yet
    // the clearing of leftovers must not take them.
    EXPECT_EQ(Names().size(), 91u) << "the planted names stay as they were";
}

// Takes the place of pwrite and fails as a full disk does, with -1 and errno set.
ssize_t FullDisk(int, const void*, std::size_t, off_t)
{
    errno = ENOSPC;
    return -1;
}

TEST_F(OutputFileTest, AFullDiskRemovesTheTemporaryFileAndKeepsTheOldOne)
{
    ASSERT_TRUE(WriteFileBytes(final, kOld));
    CWaveFile wave;
    COutputFile output;
    CreateAndWrite(output, wave);
    // Put in place after the body has been written, so the failure falls into Commit, which still
    // has the RIFF size to write. Reading stays real.
    const platform::SystemCalls full{::pread, FullDisk};
    platform::SetSystemCalls(&full);
    std::string message;
    // The result is kept and checked later, so that the real calls are back before a check can
    // fail; the table is a local and must not stay installed after the test.
    const int committed = output.Commit(&message);
    platform::SetSystemCalls(nullptr);
    EXPECT_FALSE(committed);
    EXPECT_EQ(message, final + "\r\n\r\nThe file could not be written: the disk is full. It has been removed.");
    EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
    EXPECT_EQ(ReadFileBytes(final), kOld);
}

}  // namespace
