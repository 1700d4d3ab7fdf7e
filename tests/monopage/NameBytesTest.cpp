// Sets and folders whose names are not UTF-8 (Latin-1 from another system) list, light their
// lamps and merge under their own bytes; the set list comes in listing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TestDriver.h"
#include "tests/monopage/PageFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace monopage {
namespace {

using monopage::PrintTo;

struct FolderCase {
    const char* name;
    const char* folder;  // under the temp folder
    const char* stem;
    const char* shown;  // the row's text, in UTF-8
};

class LatinNames : public MonoPageTest, public testing::WithParamInterface<FolderCase> {};

TEST_P(LatinNames, SetListsLightsItsLampsAndMergesUnderItsOwnBytes)
{
    const FolderCase& c = GetParam();
    const std::string folder = temp.MakeFolder(c.folder);
    WriteSet(folder, c.stem, {1, 2, 4}, 1500);
    page.ShowFolder(folder.c_str());
    ASSERT_EQ(Rows(), std::vector<std::string>{c.stem});
    EXPECT_EQ(List().GetItemText(0, 0), c.shown);

    ui::test::ClickListRow(List(), 0);
    EXPECT_TRUE(ShowsRow(0, Lit({1, 2, 4})));
    ui::test::TypeText(OutputEdit(), out.c_str());
    BoxRecorder boxes;
    ui::test::Click(Button(IDC_BUTTON_CONVERT));

    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
    testsupport::SndfileAudio audio;
    std::string error;
    const std::string merged = out + "/" + c.stem + ".wav";
    ASSERT_TRUE(testsupport::ReadWithSndfile(merged, &audio, &error, 1500)) << error;
    ASSERT_EQ(audio.channelBytes.size(), 4u);
    EXPECT_EQ(audio.channelBytes[3], ChannelSamples(4, 1500));
}

INSTANTIATE_TEST_SUITE_P(Names, LatinNames,
                         testing::Values(FolderCase{"LatinSet", "src1", "Mono\xE9", "Mono\xC3\xA9"},
                                         FolderCase{"LatinFolder", "Tag\xE9", "take", "take"},
                                         FolderCase{"Utf8Set", "src3", "Sz\xC3\xA8ne", "Sz\xC3\xA8ne"}),
                         CaseName());

// Made in shuffled order; listed by stem, ASCII letters lower-cased, ties by the bytes.
TEST_F(MonoPageTest, SetsComeInListingOrder)
{
    for (const char* stem : {"take_2", "B", "take_10", "a", "Take_1", "c"}) WriteSet(src, stem, {1});
    page.ShowFolder(src.c_str());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "B", "c", "Take_1", "take_10", "take_2"}));
}

}  // namespace
}  // namespace monopage
