// Each lit lamp names the track that its channel file carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TestDriver.h"
#include "tests/monopage/PageFixture.h"
#include "tests/support/BextBody.h"
#include "tests/support/IxmlProbe.h"

namespace monopage {
namespace {

using testsupport::BytesOf;
using testsupport::WaveBuilder;

class LampToolTips : public MonoPageTest {
protected:
    void WriteChannel(const std::string& stem, int channel, const WaveBuilder& metadata)
    {
        WaveBuilder wave = metadata;
        wave.Fmt(kMono16).Data(ChannelSamples(channel, 64));
        ASSERT_TRUE(wave.WriteTo(src + "/" + stem + "_" + std::to_string(channel) + ".wav"));
    }

    std::vector<std::string> LampToolTipTexts()
    {
        std::vector<std::string> tips;
        for (int k = 0; k < 8; ++k) tips.push_back(Lamp(k).GetToolTip());
        return tips;
    }
};

TEST_F(LampToolTips, LitLampsNameTheirFilesTracks)
{
    // A recorder's mono files: one track each, named after the recorder's track number.
    WriteChannel("take", 1, WaveBuilder().Chunk("iXML", BytesOf(testsupport::RecorderIxml({{"3", "1", "BOOM"}}))));
    WriteChannel("take", 2, WaveBuilder().Chunk("iXML", BytesOf(testsupport::RecorderIxml({{"4", "1", "MID"}}))));
    // No iXML: the description's line for the lamp's channel.
    WriteChannel("take", 4, WaveBuilder().Chunk("bext", testsupport::BextBody("sTRK1=Boom\r\nsTRK4=Plant\r\n", 0)));
    WriteChannel("plain", 1, WaveBuilder());
    page.ShowFolder(src.c_str());

    ui::test::ClickListRow(List(), RowOf("take"));
    EXPECT_EQ(LampToolTipTexts(), (std::vector<std::string>{"BOOM", "MID", "", "Plant", "", "", "", ""}));
    ui::test::ClickListRow(List(), RowOf("plain"));
    EXPECT_EQ(LampToolTipTexts(), std::vector<std::string>(8, ""));
    ui::test::ClickListRow(List(), RowOf("take"));
    page.ShowFolder(src.c_str());
    EXPECT_EQ(LampToolTipTexts(), std::vector<std::string>(8, "")) << "turned off with the lamps";
}

// A surround file split by channel: each mono file's one track has a FUNCTION and no NAME. The
// "CH" label beside each lamp shows the lamp's tooltip too.
TEST_F(LampToolTips, ATrackWithoutANameIsNamedByItsFunctionOnTheLampAndItsLabel)
{
    const char* functions[] = {"L-5.1", "R-5.1", "C-5.1"};
    for (int channel = 1; channel <= 3; ++channel) {
        const std::string ixml = std::string("<BWFXML><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT><TRACK><CHANNEL_INDEX>") +
                                 std::to_string(channel) + "</CHANNEL_INDEX><FUNCTION>" + functions[channel - 1] +
                                 "</FUNCTION><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX></TRACK></TRACK_LIST></BWFXML>";
        WriteChannel("surround", channel, WaveBuilder().Chunk("iXML", BytesOf(ixml)));
    }
    page.ShowFolder(src.c_str());
    ui::test::ClickListRow(List(), RowOf("surround"));

    const std::vector<std::string> expected = {"L-5.1", "R-5.1", "C-5.1", "", "", "", "", ""};
    EXPECT_EQ(LampToolTipTexts(), expected);
    for (int k = 0; k < 8; ++k) {
        CWnd* label = Lamp(k).GetWindow(GW_HWNDNEXT);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetWindowText(), "CH" + std::to_string(k + 1));
        EXPECT_EQ(label->GetToolTip(), expected[k]) << "label CH" << k + 1;
    }
}

}  // namespace
}  // namespace monopage
