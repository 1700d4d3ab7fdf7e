// The output folder check: each typed folder is used under its name on disk, or refused with a
// message that names the part of the path and the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "job/JobTexts.h"
#include "job/OutputFolderCheck.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::PrintTo;

// Passes typed paths to CheckOutputFolder and checks the problem it returns with the text that
// goes with it: the path to use when there is no problem, a reason otherwise. The table runs
// against a small folder tree that the fixture builds anew for each case. A separate test covers
// the folder that may not be written, since that needs another user. Paths in the table are
// relative to the test's folder and are made absolute before the call.
struct TypedCase {
    const char* name;
    const char* typed;  // under the test's folder
    OutputFolderProblem problem;
    const char* resolvedOrReason;  // the folder used (under the test's folder), or a part of the reason
};

class TypedOutputFolder : public testing::TestWithParam<TypedCase> {
protected:
    // Takes and TAKES stand side by side, which needs a case-sensitive file system. With them, a
    // third spelling has two candidates, while Output has no rival.
    void SetUp() override
    {
        temp.MakeFolder("Desktop/Output");
        temp.MakeFolder("Desktop/Takes");
        temp.MakeFolder("Desktop/TAKES");
        testsupport::WriteFileBytes(temp.File("Desktop/notes.txt"), {1});
    }
    testsupport::TempFolder temp;
};

TEST_P(TypedOutputFolder, IsUsedUnderItsNameOnDiskOrRefusedWithTheReason)
{
    const TypedCase& c = GetParam();
    const std::string typed = temp.File(c.typed);
    std::string resolved;
    std::string reason;
    EXPECT_EQ(CheckOutputFolder(typed.c_str(), &resolved, &reason), c.problem) << reason;
    // On success the reason must stay empty. On a refusal a part of the reason is looked for,
    // because the full text also holds the temporary folder's path, which differs from run to run.
    if (c.problem == OutputFolderProblem::None) {
        EXPECT_EQ(resolved, temp.File(c.resolvedOrReason));
        EXPECT_TRUE(reason.empty()) << reason;
    } else {
        EXPECT_NE(reason.find(c.resolvedOrReason), std::string::npos) << reason;
    }
}

// An exact spelling wins even when another exists: "Takes" is accepted, but "takes" fits two
// folders and is refused with both names. For "Gone/output" the reason names Gone, the first part
// that does not exist, and not the whole path. The long path is Desktop/Output followed by "./"
// parts, which lead nowhere else, so its length alone is the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    Typed, TypedOutputFolder,
    testing::Values(TypedCase{"Exact", "Desktop/Output", OutputFolderProblem::None, "Desktop/Output"},
                    TypedCase{"LastInAnotherCase", "Desktop/output", OutputFolderProblem::None, "Desktop/Output"},
                    TypedCase{"ParentInAnotherCase", "desktop/output", OutputFolderProblem::None, "Desktop/Output"},
                    TypedCase{"ExactAmongSpellings", "Desktop/Takes", OutputFolderProblem::None, "Desktop/Takes"},
                    TypedCase{"TwoSpellings", "Desktop/takes", OutputFolderProblem::SeveralSpellings, "(TAKES, Takes)"},
                    TypedCase{"Missing", "Desktop/missing", OutputFolderProblem::Missing, "Desktop/missing\"."},
                    TypedCase{"ParentMissing", "Gone/output", OutputFolderProblem::Missing, "/Gone\"."},
                    TypedCase{"AFile", "Desktop/notes.txt", OutputFolderProblem::NotAFolder,
                              "notes.txt\" is a file, not a folder."},
                    TypedCase{"TooLong",
                              "Desktop/Output/././././././././././././././././././././././././././././././././././././"
                              "././././././././././././././././././././././././././././././././././././././././././."
                              "/././././././././././././././././././././././././././././././././././././././././././",
                              OutputFolderProblem::TooLong, "longer than 259 bytes"}),
    [](const testing::TestParamInfo<TypedCase>& test) { return std::string(test.param.name); });

// Root may write anywhere, so the folder that may not be written is tried by another user.
TEST(OutputFolderCheck, AFolderThatMayNotBeWrittenIsRefusedWithTheReason)
{
    testsupport::TempFolder temp;
    const std::string folder = temp.MakeFolder("locked");
    // The other user must be able to pass through the parent; otherwise the check would fail there
    // and not at the locked folder.
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    // Others may list and enter the folder but not write into it.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    // The function reports through its return value: 0 means that both the problem and the
    // complete reason matched, and 1 that either differed.
    EXPECT_EQ(testsupport::AsOtherUser([&] {
                  std::string resolved;
                  std::string reason;
                  const OutputFolderProblem problem = CheckOutputFolder(folder.c_str(), &resolved, &reason);
                  return problem == OutputFolderProblem::NotWritable &&
                                 reason == "The folder cannot be written into: Permission denied."
                             ? 0
                             : 1;
              }),
              0);
}

}  // namespace
