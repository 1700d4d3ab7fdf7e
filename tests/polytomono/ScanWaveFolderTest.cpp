// The File List scan: one row per "*.wav" file, zeros for what cannot be read, nothing for what is no file.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"
#include "polytomono/ScanWaveFolder.h"
#include "tests/platform/FolderFiles.h"
#include "tests/support/ForeignLock.h"
#include "tests/support/WaveBuilder.h"

namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// What a user sees of one row, the five column texts, together with the channel mask, which no
// column shows. The defaulted comparison lets whole rows and maps of rows be checked at once.
struct RowTexts {
    std::array<std::string, 5> texts;
    uint16_t mask;
    bool operator==(const RowTexts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RowTexts. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const RowTexts& row, std::ostream* os)
{
    for (const std::string& text : row.texts) {
        *os << text << " | ";
    }
    *os << row.mask;
}

// Goes through WaveListTexts, so the scan tests check the formatted columns as well as the fields
// behind them.
RowTexts Shown(const WaveListRow& row)
{
    return {WaveListTexts(row), row.channelMask};
}

// Rows by name, so a check does not depend on directory order.
std::map<std::string, RowTexts> ScanByName(const std::string& folder)
{
    // Two rows of the same name would fall together here, so a check on the map's size counts
    // distinct names, not rows.
    std::map<std::string, RowTexts> rows;
    for (const WaveListRow& row : ScanWaveFolder(folder.c_str())) {
        rows[row.fileName] = Shown(row);
    }
    return rows;
}

// Uses EXPECT_TRUE because ASSERT_TRUE cannot stand in a function that returns a value. A failed
// write is recorded, but the path is still returned and the test carries on.
std::string WriteWave(const testsupport::TempFolder& folder, const std::string& name, const WaveBuilder& wave)
{
    std::string path = folder.File(name);
    EXPECT_TRUE(wave.WriteTo(path));
    return path;
}

TEST(WaveListRow, SizeColumnIsKilobytesRoundedDownPlusOne)
{
    struct Case {
        uint32_t bytes;
        const char* text;
    };
    // The division comes before the addition: 1023 gives 0 + 1 and 1024 gives 1 + 1. The largest
    // size gives 4194303 + 1, which still fits in 32 bits, whereas adding 1024 bytes before
    // dividing would wrap around.
    for (Case c : {Case{0, "1KB"}, Case{1023, "1KB"}, Case{1024, "2KB"}, Case{1048576, "1025KB"},
                   Case{0xFFFFFFFFu, "4194304KB"}}) {
        WaveListRow row{"a.wav", 0, 0, 0, c.bytes, 0};
        EXPECT_EQ(WaveListTexts(row)[4], c.text) << c.bytes;
    }
}

TEST(WaveListRow, TextsAreNameAndDecimalFields)
{
    WaveListRow row{"Take 1.wav", 2, 24, 48000, 5000, 3};
    // 5000 bytes are 4 whole kilobytes, plus one makes 5KB.
    EXPECT_EQ(WaveListTexts(row), (std::array<std::string, 5>{"Take 1.wav", "2", "24", "48000", "5KB"}));
}

TEST(WaveListRow, MaskHasOneBitPerChannelUpToSixteen)
{
    struct Case {
        uint16_t channels;
        uint16_t mask;
    };
    // Fifteen channels leave the top bit clear and sixteen fill the mask. From 17 on the result
    // must stay at 0xFFFF, so a plain shift by the channel count, cut to 16 bits, would be wrong
    // there.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{8, 255}, Case{15, 0x7FFF}, Case{16, 0xFFFF},
                   Case{17, 0xFFFF}, Case{65535, 0xFFFF}}) {
        EXPECT_EQ(ChannelMaskFor(c.channels), c.mask) << c.channels;
    }
}

TEST(ScanWaveFolder, ListsFormatFieldsOfReadableFiles)
{
    testsupport::TempFolder folder;
    WaveBuilder stereo;
    stereo.Fmt(WaveFormat::Pcm(2, 24, 48000)).DataFrames(100);
    WaveBuilder octo;
    octo.Fmt(WaveFormat::Pcm(8, 16, 44100)).DataFrames(10);
    WaveBuilder noFmt;
    noFmt.DataFrames(700);
    WriteWave(folder, "stereo.wav", stereo);
    WriteWave(folder, "octo.WAV", octo);
    WriteWave(folder, "nofmt.wav", noFmt);
    PutFile(folder, "notes.txt", "not listed");

    // The expected sizes are worked out from the built bytes, so they follow the builder if its
    // headers change. The file without a format keeps its real size and has zeros only in the
    // format columns and the mask, unlike a file that cannot be opened.
    const std::string stereoSize = std::to_string(stereo.Bytes().size() / 1024 + 1) + "KB";
    const std::string noFmtSize = std::to_string(noFmt.Bytes().size() / 1024 + 1) + "KB";
    EXPECT_EQ(ScanByName(folder.Path()), (std::map<std::string, RowTexts>{
                                             {"nofmt.wav", {{"nofmt.wav", "0", "0", "0", noFmtSize}, 0}},
                                             {"octo.WAV", {{"octo.WAV", "8", "16", "44100", "1KB"}, 255}},
                                             {"stereo.wav", {{"stereo.wav", "2", "24", "48000", stereoSize}, 3}},
                                         }));
}

TEST(ScanWaveFolder, FilesThatCannotBeOpenedAreListedWithZeros)
{
    testsupport::TempFolder folder;
    WaveBuilder wave;
    // The samples alone take 4000 bytes, which would show as at least 4KB. The 1KB expected below
    // therefore proves that the size was not taken from the file either.
    wave.Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(1000);
    // Found by the case-blind search, refused by the extension test.
    WriteWave(folder, "Take.Wav", wave);
    PutFile(folder, "a.wav");
    std::string held = WriteWave(folder, "held.wav", wave);
    // A writer excludes the scan's shared open; another reader would not.
    testsupport::ForeignLock writer(held, LOCK_EX);
    // If the lock were not held, held.wav would be listed with its format and the test would fail
    // for a misleading reason.
    ASSERT_TRUE(writer.Held());

    // The 1KB is what a size of zero looks like after the round-down-plus-one rule. The name is
    // filled in for each row below.
    const RowTexts zeros{{"", "0", "0", "0", "1KB"}, 0};
    std::map<std::string, RowTexts> rows = ScanByName(folder.Path());
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& [name, row] : rows) {
        RowTexts expected = zeros;
        expected.texts[0] = name;
        EXPECT_EQ(row, expected) << name;
    }
}

TEST(ScanWaveFolder, AFileThatAnotherProgramReadsIsListedWithItsFormat)
{
    testsupport::TempFolder folder;
    std::string path = WriteWave(folder, "take.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(10));
    // Shared locks can be held together, so this one must not keep the scan out, unlike the
    // exclusive lock in the test before.
    testsupport::ForeignLock reader(path, LOCK_SH);
    ASSERT_TRUE(reader.Held());
    std::map<std::string, RowTexts> rows = ScanByName(folder.Path());
    ASSERT_EQ(rows.size(), 1u);
    // The index operator would add an empty row for a missing name, whose text is "" and so still
    // fails against "2".
    EXPECT_EQ(rows["take.wav"].texts[1], "2");
}

// Folders, pipes, devices and sockets named *.wav, also behind links, are no rows, and the scan
// never opens them: an inotify watch on each sees no open.
TEST(ScanWaveFolder, EntriesThatAreNoFilesAreLeftOutUnopened)
{
    testsupport::TempFolder folder;
    PutFile(folder, "real.wav");
    // The order matters: the calls below use index 1 for the pipe and 2 for the device. The folder
    // is created here, while the other three are so far just paths.
    std::vector<std::string> watched = {folder.MakeFolder("x.wav"), folder.File("pipe.wav"), folder.File("device.wav"),
                                        folder.File("socket.wav")};
    // Opening a pipe for reading blocks until a writer comes, so a scan that opened it could hang
    // as well as trip the watch.
    ASSERT_EQ(mkfifo(watched[1].c_str(), 0600), 0);
    // A device node of our own (the null device's numbers); only root may make one.
    const bool haveDevice = mknod(watched[2].c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    // Without the right to make the node, its path must leave the list, since a watch on a missing
    // path fails. This shifts the socket to index 2, but by then only the loop over all the paths
    // uses it.
    if (!haveDevice) {
        watched.erase(watched.begin() + 2);
    }
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address holds its path in a small fixed array. Strictly less leaves room for the
    // terminating zero that strcpy adds.
    ASSERT_LT(folder.File("socket.wav").size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, folder.File("socket.wav").c_str());
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(symlink("/dev/zero", folder.File("zero.wav").c_str()), 0);
    // The link leads to the watched pipe, so an open through the link is reported too. The link to
    // /dev/zero has no watch, and for it the test checks only that no row appears.
    ASSERT_EQ(symlink(watched[1].c_str(), folder.File("pipelink.wav").c_str()), 0);

    // Non-blocking mode makes read return -1 when no event is waiting. The check after the scan
    // relies on this; a blocking read would hang in exactly the case that should pass.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const std::string& path : watched) {
        // The watches have to be in place before the scan, as inotify reports only what happens
        // after they are added.
        ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0) << path;
    }
    std::map<std::string, RowTexts> rows = ScanByName(folder.Path());
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the scan opened an entry that is no file";
    close(watch);
    close(sock);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.count("real.wav"), 1u);
}

TEST(ScanWaveFolder, RowsComeInListingOrderAndRepeat)
{
    testsupport::TempFolder folder;
    // Created in mixed order, so that creation order cannot pass for sorted order.
    for (const char* name : {"take_2.wav", "c.wav", "take_10.wav", "a.wav", "B.WAV", "take_1.wav", "b.wav"}) {
        PutFile(folder, name);
    }
    // Case is ignored first, which puts B.WAV and b.wav between a and c. Digits compare as
    // characters, not as numbers: "take_1." precedes "take_10" because the full stop sorts before
    // 0, and take_10 precedes take_2.
    const std::vector<std::string> expected = {"a.wav",      "B.WAV",       "b.wav",     "c.wav",
                                               "take_1.wav", "take_10.wav", "take_2.wav"};
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::string> names;
        for (const WaveListRow& row : ScanWaveFolder(folder.Path().c_str())) {
            names.push_back(row.fileName);
        }
        EXPECT_EQ(names, expected) << "pass " << pass;
    }
}

TEST(ScanWaveFolder, NameWhosePathWouldExceedTheLimitIsListedWithZeros)
{
    testsupport::TempFolder folder;
    // The pattern "<deep>/*.wav" fits, "<deep>/<name>" does not.
    std::string deep = folder.Path();
    // Each turn adds a slash and at most 50 letters, which keeps every added folder name short
    // while the whole path grows. The loop ends at 230 or 231 characters, since the last slash may
    // come on top of the 230.
    while (deep.size() < 230) {
        const std::size_t piece = std::min<std::size_t>(50, 230 - deep.size());
        deep += '/';
        deep.append(piece, 'd');
    }
    std::filesystem::create_directories(deep);
    WaveBuilder wave;
    wave.Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(10);
    const std::string name = std::string(40, 'n') + ".wav";
    ASSERT_TRUE(wave.WriteTo(deep + "/" + name));
    // The name has 44 characters, so a folder path of 231 gives 231 + 1 + 44 = 276. The file is a
    // readable wave, so the zeros expected below are due to the path's length alone.
    ASSERT_GT(deep.size() + 1 + name.size(), platform::kMaxPath);

    std::vector<WaveListRow> rows = ScanWaveFolder(deep.c_str());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Shown(rows[0]), (RowTexts{{name, "0", "0", "0", "1KB"}, 0}));
}

TEST(ScanWaveFolder, MissingFolderGivesNoRows)
{
    testsupport::TempFolder folder;
    EXPECT_TRUE(ScanWaveFolder(folder.File("missing").c_str()).empty());
    // An existing folder without waves gives the same empty result as a missing one.
    EXPECT_TRUE(ScanWaveFolder(folder.Path().c_str()).empty());
}

TEST(ScanWaveFolder, EmptyFolderPathSearchesTheRootNotTheWorkingFolder)
{
    testsupport::TempFolder folder;
    PutFile(folder, "in-working-folder.wav");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The working folder belongs to the whole process, so it is changed only around the one scan.
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    std::vector<WaveListRow> fromEmpty = ScanWaveFolder("");
    // Restored before the results are checked, so that a failing check cannot leave later tests in
    // a folder that is about to go away.
    ASSERT_EQ(chdir(previous), 0);

    std::vector<std::string> names;
    for (const WaveListRow& row : fromEmpty) {
        names.push_back(row.fileName);
    }
    std::vector<std::string> rootNames;
    // What lies in the root differs between machines, so the expected names come from scanning "/"
    // itself.
    for (const WaveListRow& row : ScanWaveFolder("/")) {
        rootNames.push_back(row.fileName);
    }
    EXPECT_EQ(names, rootNames);
    EXPECT_EQ(std::find(names.begin(), names.end(), "in-working-folder.wav"), names.end());
}

}  // namespace
