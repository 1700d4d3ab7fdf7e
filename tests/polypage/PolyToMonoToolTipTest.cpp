// The File List rows name scene, take, tape and timecode; the channel boxes name their tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TestDriver.h"
#include "res/Resource.h"
#include "tests/polypage/PageFixture.h"
#include "tests/support/BextBody.h"
#include "tests/support/ForeignLock.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/RealRecordings.h"

namespace {

using testsupport::BextBody;
using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// 10:00:05 and half a second at 48 kHz: frame 12 of 25.
constexpr uint64_t kTenHoursFiveSeconds = (uint64_t{36005} * 48000) + 24000;

// Puts the tape and speed blocks directly in front of the tab-indented TRACK_LIST line. The text
// must contain that line exactly: if find misses, insert gets npos and throws std::out_of_range.
// The rate goes in as given, so "25/1" later shows up unreduced in the tooltip.
std::string WithRate(std::string ixml, const std::string& rate)
{
    ixml.insert(ixml.find("\t<TRACK_LIST>"),
                "\t<TAPE>T07</TAPE>\r\n\t<SPEED>\r\n\t\t<TIMECODE_RATE>" + rate + "</TIMECODE_RATE>\r\n\t</SPEED>\r\n");
    return ixml;
}

// Gives each test a folder of three waves that differ in where their names come from: an iXML
// chunk beside a conflicting bext, a bext alone, and neither. The tests read the results back
// through the page's two lists and its channel boxes.
class PolyPageToolTips : public polypage::PageTest {
protected:
    // The base set-up comes first, since temp and page are used right after it. The files must be
    // on disk before ShowFolder, because a file written later has no row until the folder is shown
    // again.
    void SetUp() override
    {
        PageTest::SetUp();
        folder = temp.MakeFolder("a");
        // BOOM carries the numbers 3 and 1 and is expected on the first box, so a lookup by the
        // first number would put the names two boxes too far right.
        const std::string ixml =
            WithRate(testsupport::RecorderIxml({{"3", "1", "BOOM"}, {"4", "2", "LAV 1"}, {"5", "3", "LAV 2"}}), "25/1");
        // The description deliberately disagrees with the iXML about scene and first track. The
        // tests expect 12A and BOOM, so a tooltip saying "old" or "not this" means that the wrong
        // chunk won. The time reference comes from bext in both files that have one.
        Write("ixml.wav", WaveBuilder()
                              .Chunk("bext", BextBody("sSCENE=old\r\nsTRK1=not this\r\n", kTenHoursFiveSeconds))
                              .Chunk("iXML", BytesOf(ixml))
                              .Fmt(WaveFormat::Pcm(3, 24, 48000))
                              .DataFrames(100));
        Write("bext.wav", WaveBuilder()
                              .Chunk("bext", BextBody("sSCENE=41B\r\nsTAKE=2\r\nsTRK1=MKH 50\r\nsTRK2=Boom\r\n", 0))
                              .Fmt(WaveFormat::Pcm(2, 16, 48000))
                              .DataFrames(100));
        Write("plain.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(100));
        page.ShowFolder(folder.c_str());
    }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, so
    // the calling test still runs on.
    void Write(const std::string& name, const WaveBuilder& wave) { ASSERT_TRUE(wave.WriteTo(folder + "/" + name)); }

    // Reads the boxes in the order of m_checkCh. The tests compare the whole vector, so a leftover
    // name on a later box fails as surely as a wrong one.
    std::vector<std::string> BoxToolTips()
    {
        std::vector<std::string> tips;
        for (CButton& box : page.m_checkCh) tips.push_back(box.GetToolTip());
        return tips;
    }

    std::string folder;
};

TEST_F(PolyPageToolTips, FileListRowsNameSceneTakeTapeAndTimecode)
{
    // The half second is 24000 of 48000 samples, or 12.5 frames at 25 per second, and the expected
    // text rounds it down to 12.
    EXPECT_EQ(page.m_listFile.GetItemToolTip(FileRow("ixml.wav")),
              "ixml.wav\nScene: 12A\nTake: 3\nTape: T07\nTimecode: 10:00:05:12 at 25/1");
    // Without an iXML the description's lines stand in, and the timecode runs at 25 frames.
    EXPECT_EQ(page.m_listFile.GetItemToolTip(FileRow("bext.wav")),
              "bext.wav\nScene: 41B\nTake: 2\nTimecode: 00:00:00:00 at 25");
    // With neither chunk there is no Timecode line at all, not one of zeros, unlike bext.wav,
    // whose time reference is a real 0.
    EXPECT_EQ(page.m_listFile.GetItemToolTip(FileRow("plain.wav")), "plain.wav");
}

TEST_F(PolyPageToolTips, ChannelBoxesNameTheTracksOfTheSelectedSource)
{
    AddFiles({"ixml.wav", "bext.wav", "plain.wav"});
    const std::vector<std::string> none(8, "");
    EXPECT_EQ(BoxToolTips(), none) << "no source row selected yet";

    ui::test::ClickListRow(page.m_listSource, 0);
    EXPECT_EQ(BoxToolTips(), (std::vector<std::string>{"BOOM", "LAV 1", "LAV 2", "", "", "", "", ""}));
    // This source has two names where the last one had three, so the third box must lose its "LAV
    // 2".
    ui::test::ClickListRow(page.m_listSource, 1);
    EXPECT_EQ(BoxToolTips(), (std::vector<std::string>{"MKH 50", "Boom", "", "", "", "", "", ""}));
    ui::test::ClickListRow(page.m_listSource, 2);
    EXPECT_EQ(BoxToolTips(), none);
    // Row 2 has just left the boxes blank, so a named source is selected again; otherwise the
    // click on the empty area would have nothing to clear.
    ui::test::ClickListRow(page.m_listSource, 0);
    ui::test::ClickListEmpty(page.m_listSource);
    EXPECT_EQ(BoxToolTips(), none) << "cleared with the boxes";
}

// The boxes read the file under its own bytes, not under the list's text of its name.
TEST_F(PolyPageToolTips, ChannelBoxesNameTheTracksOfAFileWhoseNameIsNotUtf8)
{
    const std::string latin = temp.MakeFolder("latin1");
    // The byte 0xE9 followed by a full stop is not valid UTF-8. The escape ends at the full stop,
    // which is no hex digit, so the name on disk has exactly that one byte.
    ASSERT_TRUE(WaveBuilder()
                    .Chunk("bext", BextBody("sTRK1=MKH 50\r\nsTRK2=Boom\r\n", 0))
                    .Fmt(WaveFormat::Pcm(2, 16, 48000))
                    .DataFrames(100)
                    .WriteTo(latin + "/take\xE9.wav"));
    page.ShowFolder(latin.c_str());
    // The row is found by position, not by name, as the list's text may differ from the bytes on
    // disk. That needs the folder to hold a single file.
    ASSERT_EQ(page.m_listFile.GetItemCount(), 1);
    Click(IDC_BUTTON_ALL);
    ui::test::ClickListRow(page.m_listSource, 0);
    EXPECT_EQ(BoxToolTips(), (std::vector<std::string>{"MKH 50", "Boom", "", "", "", "", "", ""}));
}

// The column cuts a long name; the tooltip gives it whole. A file that cannot be read gives the
// reason beside its row of zeros.
TEST_F(PolyPageToolTips, FileListRowsNameTheFileInFullAndWhyItCannotBeRead)
{
    const std::string longName = "wavinfo Test Project - Audio - 5.1 - second pass, room tone.wav";
    Write(longName, WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(10));
    Write("held.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(10));
    // A builder without chunks gives a file that can be opened but has no format, which must yield
    // a different reason from the locked one.
    Write("empty.wav", WaveBuilder());
    {
        // A writer in another program excludes the scan's shared open.
        testsupport::ForeignLock writer(folder + "/held.wav", LOCK_EX);
        ASSERT_TRUE(writer.Held());
        // The scan has to run while the lock is held. The tooltip is read after the block has
        // released it, so the reason must have been kept from the scan and not found by opening
        // the file again.
        page.ShowFolder(folder.c_str());
    }

    EXPECT_EQ(page.m_listFile.GetItemToolTip(FileRow(longName)), longName);
    const int held = FileRow("held.wav");
    // The file itself is a well-formed stereo wave, so a channel count of 0 can come only from the
    // refused open.
    EXPECT_EQ(page.m_listFile.GetItemText(held, 1), "0");
    EXPECT_EQ(page.m_listFile.GetItemToolTip(held), "held.wav\nThe file cannot be opened: another program holds it.");
    EXPECT_EQ(page.m_listFile.GetItemToolTip(FileRow("empty.wav")), "empty.wav\nThe file has no fmt chunk.");
}

// An editor's surround file names its tracks by FUNCTION only; the boxes show those.
TEST_F(PolyPageToolTips, TheBoxesOfASurroundFileNameItsTracksByFunction)
{
    const std::string name = "wavinfo Test Project - Audio - 5.1.wav";
    const std::string real = "wavinfo/nuendo/" + name;
    if (!testsupport::HaveRealRecording(real)) {
        GTEST_SKIP() << "no real recording at " << testsupport::RealRecording(real);
    }
    ASSERT_TRUE(testsupport::CopyRealRecording(real, folder + "/" + name));
    // SetUp showed the folder before this recording was in it, so it has to be shown again to get
    // a row.
    page.ShowFolder(folder.c_str());
    EXPECT_EQ(page.m_listFile.GetItemToolTip(FileRow(name)), name + "\nTimecode: 01:00:00:00 at 25");

    AddFiles({name});
    ui::test::ClickListRow(page.m_listSource, 0);
    // Six tracks fill the first six boxes, and the two beyond them stay blank.
    EXPECT_EQ(BoxToolTips(),
              (std::vector<std::string>{"L-5.1", "R-5.1", "C-5.1", "LFE-5.1", "Ls-5.1", "Rs-5.1", "", ""}));
}

}  // namespace
