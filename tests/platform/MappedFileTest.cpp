// Memory maps of a file range: views show the file's bytes, and a page that the file lost is a
// failed guarded call, never a crash; outside the guard it still is the fault it always was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/MappedFile.h"
#include "tests/platform/FolderFiles.h"

namespace {

using platform::CMappedFile;

constexpr int64_t kPage = 4096;

std::string Bytes(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t index = 0; index < size; ++index) {
        text[index] = static_cast<char>('a' + index % 26);
    }
    return text;
}

class MappedFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        path = PutFile(folder, "take.wav", Bytes(8 * kPage));
        file = platform::FileOpenExisting(path.c_str());
        ASSERT_NE(file, nullptr);
    }
    void TearDown() override { platform::FileClose(file); }

    testsupport::TempFolder folder;
    std::string path;
    platform::FileHandle file = nullptr;
};

TEST_F(MappedFileTest, ViewsShowTheBytesOfTheRangeOnly)
{
    CMappedFile map;
    map.Attach(file, 100, 5 * kPage + 7);
    const uint8_t* view = map.View(kPage + 3, 10);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), 10), Bytes(8 * kPage).substr(kPage + 3, 10));
    EXPECT_EQ(map.View(99, 1), nullptr);
    EXPECT_EQ(map.View(5 * kPage, 8), nullptr);
    EXPECT_NE(map.View(5 * kPage, 7), nullptr);
    EXPECT_EQ(map.View(200, 0), nullptr);
    EXPECT_EQ(map.CurrentSize(), 8 * kPage);
}

TEST_F(MappedFileTest, ALostPageEndsTheGuardedCallWithItsOffset)
{
    CMappedFile map;
    map.Attach(file, 0, 8 * kPage);
    const volatile uint8_t* view = map.View(0, 8 * kPage);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(truncate(path.c_str(), 2 * kPage + 10), 0);
    int reached = 0;
    auto body = [&] {
        reached = view[2 * kPage + 20];  // in the file's last page, past its end: reads as zero
        reached = 1 + view[5 * kPage + 1];
        reached = 99;
    };
    const CMappedFile* faulted = nullptr;
    int64_t offset = 0;
    EXPECT_EQ(platform::CallGuarded(body, &faulted, &offset), 0);
    EXPECT_EQ(faulted, &map);
    EXPECT_EQ(offset, 5 * kPage + 1);
    EXPECT_EQ(reached, 0);
    // The guard is gone afterwards, and the thread runs on as usual.
    auto fine = [&] { reached = view[kPage]; };
    EXPECT_EQ(platform::CallGuarded(fine, &faulted, &offset), 1);
    EXPECT_EQ(reached, Bytes(8 * kPage)[kPage]);
}

TEST_F(MappedFileTest, ALostPageOutsideTheGuardStillFaults)
{
    EXPECT_DEATH(
        {
            CMappedFile map;
            map.Attach(file, 0, 8 * kPage);
            const volatile uint8_t* view = map.View(0, 8 * kPage);
            if (view != nullptr && truncate(path.c_str(), kPage) == 0) {
                (void)view[3 * kPage];
            }
            std::exit(0);
        },
        "");
}

}  // namespace
