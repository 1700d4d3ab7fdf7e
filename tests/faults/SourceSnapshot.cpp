// Source snapshots: bytes and the stat fields that any write would move.
#include "tests/faults/SourceSnapshot.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

namespace faulttest {

namespace {

// timespec has no operator==. Both fields count, so a change within the same second is noticed
// too.
bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

SourceSnapshot::SourceSnapshot(std::vector<std::string> paths)
{
    for (std::string& path : paths) {
        Entry entry{std::move(path), {}, {}};
        // A constructor cannot use ASSERT, which returns from the function, so a missing source is
        // recorded as a failure and the entry is kept with zeroed stat fields.
        if (stat(entry.path.c_str(), &entry.info) != 0) {
            ADD_FAILURE() << "no source " << entry.path;
        }
        entry.bytes = testsupport::ReadFileBytes(entry.path);
        m_entries.push_back(std::move(entry));
    }
}

void SourceSnapshot::ExpectUnchanged() const
{
    for (const Entry& entry : m_entries) {
        struct stat now {};
        // ASSERT leaves the function here, so the entries after a missing file are not compared.
        ASSERT_EQ(stat(entry.path.c_str(), &now), 0) << entry.path << " is gone";
        EXPECT_EQ(now.st_dev, entry.info.st_dev) << entry.path;
        EXPECT_EQ(now.st_ino, entry.info.st_ino) << entry.path << " was replaced";
        EXPECT_EQ(now.st_size, entry.info.st_size) << entry.path;
        EXPECT_EQ(now.st_mode, entry.info.st_mode) << entry.path;
        EXPECT_TRUE(SameTime(now.st_mtim, entry.info.st_mtim)) << entry.path << " was modified";
        // A chmod moves this time too, so permissions have to be set before the snapshot is taken.
        EXPECT_TRUE(SameTime(now.st_ctim, entry.info.st_ctim)) << entry.path << " had its status changed";
        // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of both
        // files.
        EXPECT_TRUE(testsupport::ReadFileBytes(entry.path) == entry.bytes) << entry.path << " holds other bytes";
    }
}

}  // namespace faulttest
