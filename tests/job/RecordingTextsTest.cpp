// Timecode from a time reference, timecode rates, and the bext description's lines.
#include <gtest/gtest.h>

#include <string>

#include "job/BextDescription.h"
#include "job/Timecode.h"
#include "tests/support/CaseName.h"

namespace {

using testsupport::PrintTo;

// Checks two kinds of text taken from a recording. ParseTimecodeRate reads a rate and a drop flag,
// and FormatTimecode uses the result to turn a sample count into a timecode. BextDescriptionValue
// looks up a line of the bext description by its exact key, while BextDescriptionField also
// accepts a one-letter prefix before the key. Tables hold the regular cases, and single tests hold
// refused rates and the lookup by exact key.
struct TimecodeCase {
    const char* name;
    uint64_t samples;
    uint32_t sampleRate;
    const char* rate;
    const char* flag;
    const char* timecode;
};

class Timecodes : public testing::TestWithParam<TimecodeCase> {};

TEST_P(Timecodes, AreTheFrameThatHoldsTheSample)
{
    const TimecodeCase& c = GetParam();
    TimecodeRate rate;
    ASSERT_TRUE(ParseTimecodeRate(c.rate, c.flag, &rate));
    EXPECT_EQ(FormatTimecode(c.samples, c.sampleRate, rate), c.timecode);
}

// The frame is rounded down: 47999 / 1920 is just under 25, so frame 24. In PullDown, 2191661476 /
// 2002 gives frame 1094736, which is 45614 seconds of 24 frames, or 12:40:14:00. "23.976" has to
// mean 24000/1001: taken literally, sample 50050 would still lie in frame 24. Frame 17982 begins
// at sample 28799971.2, so 28799972 is its first whole sample; without dropping it is 599 seconds
// and 12 frames. At 60000/1001 four numbers are dropped a minute, so ten minutes hold 35964
// frames. The 64-bit factors keep the products from overflowing an int.
INSTANTIATE_TEST_SUITE_P(
    Rates, Timecodes,
    testing::Values(TimecodeCase{"Midnight", 0, 48000, "25/1", "", "00:00:00:00"},
                    TimecodeCase{"LastFrameOfASecond", 47999, 48000, "25", "", "00:00:00:24"},
                    TimecodeCase{"TenHours", uint64_t{36000} * 48000 + 1920 * 7, 48000, "25/1", "NDF", "10:00:00:07"},
                    // 23.976: 2002 samples a frame at 48 kHz, 24 frame numbers a second.
                    TimecodeCase{"PullDown", 2191661476, 48000, "24000/1001", "NDF", "12:40:14:00"},
                    TimecodeCase{"PullDownDecimal", 2002 * 25, 48000, "23.976", "", "00:00:01:01"},
                    TimecodeCase{"Thirty", 44100, 44100, "30", "", "00:00:01:00"},
                    // 29.97 drop frame, 1601.6 samples a frame at 48 kHz: frame 1800 is 00:01:00;02,
                    // frame 17982 is 00:10:00;00.
                    TimecodeCase{"DropFrameMinute", 2882880, 48000, "30000/1001", "DF", "00:01:00;02"},
                    TimecodeCase{"DropFrameTenMinutes", 28799972, 48000, "30000/1001", "DF", "00:10:00;00"},
                    TimecodeCase{"DropFrameSixty", 28799972, 48000, "60000/1001", "DF", "00:10:00;00"},
                    // A DF flag on a rate that does not drop frames counts, and is written, as non-drop.
                    TimecodeCase{"DropFlagOnTwentyFive", 48000, 48000, "25/1", "DF", "00:00:01:00"},
                    TimecodeCase{"NonDropSameFrame", 28799972, 48000, "30000/1001", "NDF", "00:09:59:12"},
                    TimecodeCase{"HoursWrap", uint64_t{25} * 3600 * 48000, 48000, "25/1", "", "01:00:00:00"}),
    [](const testing::TestParamInfo<TimecodeCase>& test) { return std::string(test.param.name); });

TEST(TimecodeRate, RefusesWhatIsNoRate)
{
    TimecodeRate rate;
    // A marker that shows whether a refused text has changed the rate.
    rate.numerator = 7;
    // Zero on either side of the fraction is refused, as are a sign, a second slash or point, and
    // a number too big for 32 bits.
    for (const char* text : {"", "0", "25/0", "abc", "-25", "25/1/1", "1.2.3", "99999999999"}) {
        EXPECT_FALSE(ParseTimecodeRate(text, "", &rate)) << text;
    }
    EXPECT_EQ(rate.numerator, 7u);
    // A sample rate of zero gives an empty text, not a division by zero.
    EXPECT_EQ(FormatTimecode(100, 0, rate), "");
}

TEST(BextDescription, FindsKeyedLines)
{
    // The lines end in CR LF, LF alone and CR alone, and each must end a value.
    const std::string description = std::string("sSCENE=12A\r\nsTRK1=BOOM\nsTRK10=X\rsTRK2=\r\nsNOTE=a=b\r\n\0sTAKE=9",
                                                53);
    EXPECT_EQ(BextDescriptionValue(description, "sSCENE"), "12A");
    // The whole key has to match, so sTRK1 does not pick up sTRK10.
    EXPECT_EQ(BextDescriptionValue(description, "sTRK1"), "BOOM");
    EXPECT_EQ(BextDescriptionValue(description, "sTRK10"), "X");
    EXPECT_EQ(BextDescriptionValue(description, "sTRK2"), "");
    // The value begins after the first equals sign; later ones belong to it.
    EXPECT_EQ(BextDescriptionValue(description, "sNOTE"), "a=b");
    EXPECT_EQ(BextDescriptionValue(description, "sTAKE"), "") << "nothing after the first NUL";
    // The exact lookup takes no prefix into account. An unknown key gives the same empty text as
    // the empty value of sTRK2.
    EXPECT_EQ(BextDescriptionValue(description, "SCENE"), "");
}

struct FieldCase {
    const char* name;
    const char* line;
    const char* field;
    const char* value;  // "" when the line is not that field
};

class BextFields : public testing::TestWithParam<FieldCase> {};

// Recorders write the keys bare or behind one lower-case letter of their own.
TEST_P(BextFields, TakeKeysBareOrBehindOneLowerCaseLetter)
{
    const FieldCase& c = GetParam();
    // A zNOTE line stands before the case's own line, so a case that asks for NOTE shows which of
    // two matching lines wins.
    EXPECT_EQ(BextDescriptionField(std::string("zNOTE=first\r\n") + c.line + "\r\n", c.field), c.value);
}

// One lower-case letter may precede the key: "gSCENE" matches, while "XSCENE" and "abSCENE" do
// not. After the prefix the key must be complete, so "sTRK10" is not TRK1.
INSTANTIATE_TEST_SUITE_P(Keys, BextFields,
                         testing::Values(FieldCase{"Bare", "SCENE=12A", "SCENE", "12A"},
                                         FieldCase{"SoundDevices", "sSCENE=12A", "SCENE", "12A"},
                                         FieldCase{"OtherLetter", "gSCENE=12A", "SCENE", "12A"},
                                         FieldCase{"OwnTracks", "fTRK1=BOOM", "TRK1", "BOOM"},
                                         FieldCase{"UpperCasePrefix", "XSCENE=12A", "SCENE", ""},
                                         FieldCase{"TwoLetters", "abSCENE=12A", "SCENE", ""},
                                         FieldCase{"LongerKey", "sTRK10=X", "TRK1", ""},
                                         FieldCase{"FirstLineWins", "sNOTE=second", "NOTE", "first"}),
                         [](const testing::TestParamInfo<FieldCase>& test) { return std::string(test.param.name); });

}  // namespace
