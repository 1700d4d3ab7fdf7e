// What a set of source files is before a job, to show afterwards that the job never wrote them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace faulttest {

class SourceSnapshot {
public:
    explicit SourceSnapshot(std::vector<std::string> paths);

    // A test failure for every file whose bytes, inode, size, modification time or status
    // change time differ from the snapshot. A rewrite with the same bytes still moves the
    // times, and a delete-and-create moves the inode, so every way of writing shows.
    void ExpectUnchanged() const;

private:
    struct Entry {
        std::string path;
        std::vector<uint8_t> bytes;
        struct stat info;
    };
    std::vector<Entry> m_entries;
};

}  // namespace faulttest
