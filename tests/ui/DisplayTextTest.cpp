// What a byte string shows as: valid UTF-8 as it is, every other byte as its Latin-1 character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/DisplayText.h"
#include "tests/support/CaseName.h"

namespace {

using testsupport::PrintTo;

struct TextCase {
    const char* name;
    // Handed over through c_str(), so a zero byte inside a case would cut it short.
    std::string bytes;
    std::string shown;  // in UTF-8
};

class DisplayTextTest : public testing::TestWithParam<TextCase> {};

// The result is turned back into UTF-8 for the comparison, so a wrong character shows up as
// differing bytes.
TEST_P(DisplayTextTest, ShowsUtf8AsItIsAndOtherBytesAsLatin1)
{
    EXPECT_EQ(ui::DisplayText(GetParam().bytes.c_str()).toStdString(), GetParam().shown);
}

// Bytes that form no valid UTF-8 are converted one by one: the overlong pair C0 AF becomes U+00C0
// and U+00AF, written C3 80 C2 AF. In the cut sequence the "a" stays and only the lone C3 turns
// into C3 83.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DisplayTextTest,
    testing::Values(TextCase{"Ascii", "take_1.wav", "take_1.wav"}, TextCase{"Utf8", "Sz\xC3\xA8ne", "Sz\xC3\xA8ne"},
                    TextCase{"FourByteUtf8", "\xF0\x9F\x8E\x99", "\xF0\x9F\x8E\x99"},
                    TextCase{"Latin1Byte", "Mono\xE9", "Mono\xC3\xA9"}, TextCase{"CutSequence", "a\xC3", "a\xC3\x83"},
                    TextCase{"StrayContinuation", "\x80x", "\xC2\x80x"},
                    TextCase{"Overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
                    TextCase{"Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
                    TextCase{"PastU10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
                    TextCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<TextCase>& test) { return std::string(test.param.name); });

}  // namespace
