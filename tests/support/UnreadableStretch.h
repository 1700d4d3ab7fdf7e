// A stretch of one file that the disk cannot read: the file layer's reads of it fail with EIO
// and its maps of it fail, as a disk with bad sectors there would answer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/SystemCalls.h"

namespace testsupport {

// While it lives, a read of the file at path that begins inside [begin, end) fails with EIO, and
// one that begins before it delivers the bytes up to begin only; a map that takes in any byte of
// the stretch fails. Other files read as usual. One at a time.
class UnreadableStretch {
public:
    UnreadableStretch(const std::string& path, int64_t begin, int64_t end);
    ~UnreadableStretch();
    UnreadableStretch(const UnreadableStretch&) = delete;
    UnreadableStretch& operator=(const UnreadableStretch&) = delete;

    // 1 once a read or map of the stretch was refused.
    bool Refused() const;
};

}  // namespace testsupport
