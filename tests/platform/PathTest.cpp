// Joining paths and the 259-byte limit of every call that takes a path.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Find.h"
#include "platform/Path.h"
#include "tests/platform/FolderFiles.h"

namespace {

using platform::kMaxPath;

// Checks the path calls at the edge of the length limit. JoinPath and CopyPath fill caller buffers
// of kMaxPath + 1 bytes, and text that does not fit has to come back as 0 with an empty buffer,
// never as a shortened path. The string tests need no disk. The last test runs calls that create,
// open, find or delete by path over names of 258, 259 and 260 bytes, and sets up what exists under
// the name before each call.
TEST(Path, JoinPutsExactlyOneSeparator)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // Either side may bring the separator. An empty folder still gets one, so "" and take.wav give
    // the absolute /take.wav, and an empty name leaves the folder with a trailing slash.
    const std::vector<Case> cases = {
        {"/home/rec", "take.wav", "/home/rec/take.wav"},
        {"/home/rec/", "take.wav", "/home/rec/take.wav"},
        {"/", "take.wav", "/take.wav"},
        {"", "take.wav", "/take.wav"},
        {"/home/rec", "/take.wav", "/home/rec/take.wav"},
        {"rec", "take.wav", "rec/take.wav"},
        {"/home/rec", "", "/home/rec/"},
    };
    for (const Case& c : cases) {
        char out[kMaxPath + 1];
        ASSERT_EQ(platform::JoinPath(out, c.folder, c.name), 1) << c.folder << " + " << c.name;
        EXPECT_STREQ(out, c.joined);
    }
}

TEST(Path, FolderOfIsWhatStandsBeforeTheLastSeparator)
{
    // The root keeps its slash, since cutting at the separator would leave an empty folder for
    // /take.wav. A name without any separator belongs to the current folder, ".".
    EXPECT_EQ(platform::FolderOf("/home/rec/take.wav"), "/home/rec");
    EXPECT_EQ(platform::FolderOf("rec/take.wav"), "rec");
    EXPECT_EQ(platform::FolderOf("/take.wav"), "/");
    EXPECT_EQ(platform::FolderOf("take.wav"), ".");
}

TEST(Path, JoinAcceptsItsOutputAsFolder)
{
    char path[kMaxPath + 1] = "/home/rec";
    // The buffer is output and folder at once, so JoinPath must not clear it before the folder has
    // been read.
    ASSERT_EQ(platform::JoinPath(path, path, "take"), 1);
    EXPECT_STREQ(path, "/home/rec/take");
}

TEST(Path, JoinRefusesWhatWouldExceedTheLimitWithoutCutting)
{
    // The result lengths 258, 259 and 260: the last is refused, never cut,
    // and nothing is written past the buffer.
    for (std::size_t total : {258u, 259u, 260u}) {
        // The folder has 101 bytes and the separator one, so the name takes the rest: for a total
        // of 259 it gets 157 bytes.
        std::string folder = "/" + std::string(100, 'f');
        std::string name(total - folder.size() - 1, 'n');
        // One byte more than JoinPath may use. The '#' in it changes if the terminator or a cut
        // name lands past the end.
        char out[kMaxPath + 2];
        out[kMaxPath + 1] = '#';
        int result = platform::JoinPath(out, folder.c_str(), name.c_str());
        if (total <= kMaxPath) {
            EXPECT_EQ(result, 1) << total;
            EXPECT_EQ(std::strlen(out), total);
        } else {
            EXPECT_EQ(result, 0) << total;
            // The buffer was not initialized, so an empty string here means that the refusal
            // itself wrote the terminator.
            EXPECT_STREQ(out, "");
        }
        EXPECT_EQ(out[kMaxPath + 1], '#') << total;
    }
}

TEST(Path, JoinCountsTheAddedSeparatorAgainstTheLimit)
{
    // The folder alone fills the limit. The separator that has to be added makes it one byte too
    // long, even with an empty name.
    std::string folder(kMaxPath, 'f');
    char out[kMaxPath + 1];
    EXPECT_EQ(platform::JoinPath(out, folder.c_str(), ""), 0);
    // With the slash already inside the limit nothing is added, so the empty name fits exactly and
    // "x" is one byte too many.
    folder.back() = '/';
    EXPECT_EQ(platform::JoinPath(out, folder.c_str(), ""), 1);
    EXPECT_EQ(platform::JoinPath(out, folder.c_str(), "x"), 0);
}

TEST(Path, CopyRefusesTextOverTheLimit)
{
    for (std::size_t length : {0u, 258u, 259u, 260u, 1000u}) {
        std::string text(length, 'p');
        // The old text shows that a refused copy empties the buffer instead of leaving the
        // previous path in it.
        char out[kMaxPath + 1] = "old";
        int result = platform::CopyPath(out, text.c_str());
        EXPECT_EQ(result, length <= kMaxPath ? 1 : 0) << length;
        EXPECT_EQ(std::string(out), length <= kMaxPath ? text : std::string()) << length;
    }
}

// A path of exactly length bytes that names an entry inside the scratch folder.
std::string PathOfLength(const testsupport::TempFolder& scratch, std::size_t length)
{
    std::string prefix = scratch.Path() + "/";
    return prefix + std::string(length - prefix.size() - 4, 'n') + ".wav";
}

TEST(Path, EveryPathCallTakes259BytesAndRefuses260)
{
    testsupport::TempFolder scratch;
    // PathOfLength subtracts the prefix and the four bytes of ".wav" in unsigned arithmetic, so a
    // long temp path would wrap around. At most 248 bytes pass here, which leaves at least 5 for
    // the name at length 258.
    ASSERT_LT(scratch.Path().size() + 10, 259u);
    enum class Before { Nothing, File, Folder };
    struct Call {
        const char* name;
        Before before;  // what exists under the path first
        std::function<int(const std::string&)> run;  // 1 when the call worked on the path
    };
    const std::vector<Call> calls = {
        {"FileCreateAlways", Before::Nothing,
         [](const std::string& p) {
             platform::FileHandle f = platform::FileCreateAlways(p.c_str());
             // The close counts as well: the call is a success only if the handle was opened and
             // FileClose returned 1.
             return f != nullptr ? platform::FileClose(f) : 0;
         }},
        {"FileOpenExisting", Before::File,
         [](const std::string& p) {
             platform::FileHandle f = platform::FileOpenExisting(p.c_str());
             return f != nullptr ? platform::FileClose(f) : 0;
         }},
        {"PathExists", Before::File, [](const std::string& p) { return platform::PathExists(p.c_str()); }},
        {"FindFirst", Before::File,
         [](const std::string& p) {
             platform::FindData data;
             platform::FindHandle h = platform::FindFirst(p.c_str(), &data);
             platform::FindClose(h);
             return h != nullptr ? 1 : 0;
         }},
        {"DeleteFileAt", Before::File, [](const std::string& p) { return platform::DeleteFileAt(p.c_str()); }},
        {"CreateFolder", Before::Nothing, [](const std::string& p) { return platform::CreateFolder(p.c_str()); }},
        {"IsWritableVolumeFolder", Before::Folder,
         [](const std::string& p) { return platform::IsWritableVolumeFolder(p.c_str()); }},
    };
    for (std::size_t length : {258u, 259u, 260u}) {
        std::string path = PathOfLength(scratch, length);
        for (const Call& call : calls) {
            // FileCreateAlways and CreateFolder leave an entry behind, so the path is emptied
            // before each call gets its own starting state.
            std::filesystem::remove_all(path);
            if (call.before == Before::File) {
                // PutFile wants a name relative to the folder, so the folder and its slash are
                // stripped again.
                PutFile(scratch, path.substr(scratch.Path().size() + 1), "RIFF");
            } else if (call.before == Before::Folder) {
                std::filesystem::create_directory(path);
            }
            // The file or folder is set up at 260 bytes too, so a 0 there is meant to come from
            // the limit and not from a missing entry.
            EXPECT_EQ(call.run(path), length <= kMaxPath ? 1 : 0) << call.name << " at " << length;
            // A refused path is not worked on under a cut name either.
            EXPECT_FALSE(std::filesystem::exists(path.substr(0, kMaxPath)) && length > kMaxPath) << call.name;
        }
        std::filesystem::remove_all(path);
    }
}

}  // namespace
