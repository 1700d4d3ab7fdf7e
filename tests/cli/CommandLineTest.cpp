// Parsing of trackmason-cli's words: what is accepted, and what is refused as bad usage.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"

namespace {

// Hands word lists to ParseCommandLine inside the test process, without starting the tool. The
// table-driven test puts a program name before the words of a ParseCase and checks only whether
// the call returns 1. The last test checks the values that one long split line leaves in
// CliCommand. The printed words of a case also go into its test name, so editing a row or PrintTo
// renames tests.
struct ParseCase {
    std::vector<const char*> words;
    bool accepted;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it the raw bytes of the struct would be printed, vector pointers included,
// and end up in the test names.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    for (const char* word : c.words) *out << word << ' ';
}

class CommandLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, AcceptsOrRefuses)
{
    // The parser gets its words as main does, with the program's name first, so the case without
    // words is a call with argc 1, not 0.
    std::vector<const char*> argv = {"trackmason-cli"};
    argv.insert(argv.end(), GetParam().words.begin(), GetParam().words.end());
    CliCommand command;
    std::string error;
    // Any result other than 1 counts as a refusal. The rows for --help and --version expect 1 as
    // well, so they are accepted commands and not errors.
    EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &command, &error) == 1, GetParam().accepted)
        << error;
}

// Many rows come in pairs that differ in one point and so mark a limit: --layout 3 passes for
// merge and 4 does not, --keep-all-chunks passes for merge but not for split, and --csv or --json
// passes for report but not both together. Channels count from 1, so 0 is refused, and 65536 is
// too large. With --stem a merge takes files, without it a folder and a take.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineParse,
    testing::Values(ParseCase{{}, false}, ParseCase{{"--help"}, true}, ParseCase{{"--version"}, true},
                    ParseCase{{"--version", "x"}, false}, ParseCase{{"frobnicate"}, false},
                    ParseCase{{"split", "a.wav"}, false},  // --out is required
                    ParseCase{{"split", "--out", "o"}, false}, ParseCase{{"split", "--out", "o", "a.wav"}, true},
                    ParseCase{{"split", "--channels", "1,3", "--out", "o", "a.wav", "b.wav"}, true},
                    ParseCase{{"split", "--channels", "0", "--out", "o", "a.wav"}, false},
                    ParseCase{{"split", "--channels", "17,58", "--out", "o", "a.wav"}, true},
                    ParseCase{{"split", "--channels", "65536", "--out", "o", "a.wav"}, false},
                    ParseCase{{"split", "--name", "{track}_{n:02}", "--keep-going", "--out", "o", "a.wav"}, true},
                    ParseCase{{"split", "--name", "{take}", "--out", "o", "a.wav"}, false},
                    ParseCase{{"split", "--name", "a/{n}", "--out", "o", "a.wav"}, false},
                    ParseCase{{"merge", "--keep-going", "--out", "o", "f", "s"}, false},
                    ParseCase{{"merge", "--stem", "s", "--out", "o", "a.wav", "b.wav"}, true},
                    ParseCase{{"merge", "--stem", "s", "--out", "o"}, false},
                    ParseCase{{"split", "--channels", "1,,2", "--out", "o", "a.wav"}, false},
                    ParseCase{{"split", "--out"}, false},
                    ParseCase{{"split", "--layout", "2", "--out", "o", "a.wav"}, false},
                    ParseCase{{"merge", "--out", "o", "folder", "take"}, true},
                    ParseCase{{"merge", "--layout", "3", "--overwrite", "--quiet", "--out", "o", "f", "t"}, true},
                    ParseCase{{"merge", "--layout", "4", "--out", "o", "f", "t"}, false},
                    ParseCase{{"merge", "--sync", "--out", "o", "f", "t"}, true},
                    ParseCase{{"split", "--sync", "--out", "o", "a.wav"}, true},
                    ParseCase{{"merge", "--keep-all-chunks", "--out", "o", "f", "t"}, true},
                    ParseCase{{"report", "f", "g"}, true}, ParseCase{{"report", "--csv", "f"}, true},
                    ParseCase{{"report", "--json", "f"}, true}, ParseCase{{"report", "--csv", "--json", "f"}, false},
                    ParseCase{{"report"}, false}, ParseCase{{"info", "--csv", "a.wav"}, false},
                    ParseCase{{"split", "--keep-all-chunks", "--out", "o", "a.wav"}, false},
                    ParseCase{{"list", "--sync", "f"}, false}, ParseCase{{"merge", "--out", "o", "f"}, false},
                    ParseCase{{"list", "f"}, true}, ParseCase{{"list"}, false},
                    ParseCase{{"list", "--quiet", "f"}, false}, ParseCase{{"sets", "f", "g"}, false},
                    ParseCase{{"info", "a.wav", "b.wav"}, true}, ParseCase{{"info", "--json", "a.wav"}, true},
                    ParseCase{{"info"}, false}, ParseCase{{"info", "--json"}, false},
                    ParseCase{{"info", "--quiet", "a.wav"}, false}, ParseCase{{"list", "--json", "f"}, false}),
    [](const testing::TestParamInfo<ParseCase>& test) {
        // Test names have to be unique and may not hold spaces or dashes, which the printed words
        // do; the index is passed along to tell the cases apart.
        return testsupport::CaseName(test.index, testing::PrintToString(test.param));
    });

TEST(CommandLine, KeepsTheValuesOfASplit)
{
    // The bare -- ends the options, which lets -odd.wav through as an input although it starts
    // with a dash.
    const char* argv[] = {"trackmason-cli", "split", "--channels", "2,4", "--overwrite",
                          "--out",          "dest",  "a.wav",      "--",  "-odd.wav"};
    CliCommand command;
    std::string error;
    // The count is written by hand and includes the program's name; it has to change with the
    // array. The checks below mean nothing after a refusal, hence ASSERT.
    ASSERT_EQ(ParseCommandLine(10, argv, &command, &error), 1) << error;
    EXPECT_EQ(command.verb, CliVerb::Split);
    // The numbers stay as typed, counted from 1; they are not turned into zero-based indexes here.
    EXPECT_EQ(command.channels, (std::vector<int>{2, 4}));
    EXPECT_TRUE(command.overwrite);
    // Neither --quiet nor --sync is among the words, so these two lines check the defaults.
    EXPECT_FALSE(command.quiet);
    EXPECT_FALSE(command.sync);
    EXPECT_EQ(command.outFolder, "dest");
    // Inputs keep their order, and the -- itself is not one of them.
    EXPECT_EQ(command.inputs, (std::vector<std::string>{"a.wav", "-odd.wav"}));
}

}  // namespace
