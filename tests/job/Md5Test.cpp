// MD5 against the test vectors of RFC 1321, fed whole and in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "job/Md5.h"
#include "tests/support/CaseName.h"

namespace {

using testsupport::PrintTo;

// Turns a digest into lower-case hex and compares it with the published text for each input. Every
// case runs through two CMd5 objects, one fed by a single Update and one fed seven bytes at a
// time, and both must finish with the same digest. The second run shows that what Update carries
// over between calls does not change the result.
std::string Hex(const std::array<uint8_t, 16>& digest)
{
    std::string text;
    for (const uint8_t byte : digest) {
        // Two digits and the closing NUL; the zero in the format keeps a byte such as 0x0c two
        // digits wide.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

struct Md5Case {
    const char* name;
    std::string input;
    const char* digest;
};

class Md5Vectors : public testing::TestWithParam<Md5Case> {};

TEST_P(Md5Vectors, GiveTheRfcDigestWholeAndInPieces)
{
    const Md5Case& c = GetParam();
    CMd5 whole;
    whole.Update(c.input.data(), c.input.size());
    EXPECT_EQ(Hex(whole.Finish()), c.digest);
    CMd5 pieces;
    // Seven does not divide MD5's 64-byte block, so for the 80 digits the tenth piece covers bytes
    // 63 to 69 and crosses a block boundary. For the empty input the loop makes no call, and
    // Finish alone must give the digest.
    for (std::size_t at = 0; at < c.input.size(); at += 7) {
        pieces.Update(c.input.data() + at, std::min<std::size_t>(7, c.input.size() - at));
    }
    EXPECT_EQ(Hex(pieces.Finish()), c.digest);
}

// The 62 alphanumerics leave too little room in their block for MD5's end mark and 8-byte length,
// so the padding needs a second block.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Vectors,
    testing::Values(Md5Case{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
                    Md5Case{"A", "a", "0cc175b9c0f1b6a831c399e269772661"},
                    Md5Case{"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                    Md5Case{"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                    Md5Case{"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                    Md5Case{"Alphanumerics", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                            "d174ab98d277d9f5a5611c2c9f419d9f"},
                    Md5Case{"EightyDigits",
                            "1234567890123456789012345678901234567890123456789012345678901234567890123456789"
                            "0",
                            "57edf4a22be3c955ac49da2e2107b67a"}),
    [](const testing::TestParamInfo<Md5Case>& test) { return std::string(test.param.name); });

}  // namespace
