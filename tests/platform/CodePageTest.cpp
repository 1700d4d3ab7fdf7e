// Byte-wise code-page helpers: UTF-8 bytes are never taken for ASCII.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace {

using platform::CompareNoCase;
using platform::LastChar;
using platform::Tokenize;
using platform::UpperCase;

TEST(CodePage, LastCharFindsTheLastOccurrenceOrNothing)
{
    char name[] = "take_1.v2.wav";
    EXPECT_EQ(LastChar(name, '.'), name + 9);
    EXPECT_EQ(LastChar(name, '_'), name + 4);
    EXPECT_EQ(LastChar(name, '/'), nullptr);
    EXPECT_EQ(LastChar("", '.'), nullptr);
}

TEST(CodePage, LastCharStepsOverMultibyteNames)
{
    // "Szene_1" with a U+00E8 and a U+30C6 in it: no byte of either is '_' or '.'.
    const char* name = "Sz\xC3\xA8ne_\xE3\x83\x86_1.wav";
    EXPECT_STREQ(LastChar(name, '_'), "_1.wav");
    EXPECT_STREQ(LastChar(name, '.'), ".wav");
}

TEST(CodePage, UpperCaseTouchesAsciiLettersOnly)
{
    char text[] = "take_3b \xC3\xA8\xC3\xA9 z{";
    UpperCase(text);
    EXPECT_STREQ(text, "TAKE_3B \xC3\xA8\xC3\xA9 Z{");
}

TEST(CodePage, CompareNoCaseIgnoresAsciiCaseOnly)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const std::vector<Case> cases = {
        {"Take_1", "take_1", 0},
        {"TAKE", "take", 0},
        {"take", "taken", -1},
        {"taken", "take", 1},
        {"a", "B", -1},
        {"", "", 0},
        // U+00C8 and U+00E8 differ in case but are not ASCII: they stay different.
        {"\xC3\x88", "\xC3\xA8", -1},
        // Bytes above 0x7F order above ASCII, as unsigned bytes.
        {"\xC3", "z", 1},
        // Orders like upper-casing both and comparing bytes: '_' (0x5F) sorts after 'Z'.
        {"a_", "aZ", 1},
    };
    for (const Case& c : cases) {
        int result = CompareNoCase(c.a, c.b);
        int sign = (result > 0) - (result < 0);
        EXPECT_EQ(sign, c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

TEST(CodePage, TokenizeSkipsEmptyPiecesLikeStrtok)
{
    char path[] = "//home//Take 1/\xC3\xA8/";
    char* context = nullptr;
    std::vector<std::string> pieces;
    for (char* piece = Tokenize(path, "/", &context); piece != nullptr; piece = Tokenize(nullptr, "/", &context)) {
        pieces.push_back(piece);
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"home", "Take 1", "\xC3\xA8"}));
    EXPECT_EQ(Tokenize(nullptr, "/", &context), nullptr);
}

TEST(CodePage, TokenizeOfOnlySeparatorsGivesNothing)
{
    char path[] = "///";
    char* context = nullptr;
    EXPECT_EQ(Tokenize(path, "/", &context), nullptr);
}

}  // namespace
