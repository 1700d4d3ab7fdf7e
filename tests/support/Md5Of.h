// The MD5 of a stretch of a file's bytes, for checks of the MD5 chunks we write.
#pragma once

#include <cstdint>
#include <vector>

#include "job/Md5.h"

namespace testsupport {

inline std::vector<uint8_t> Md5Of(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t count)
{
    CMd5 md5;
    md5.Update(bytes.data() + offset, count);
    const auto digest = md5.Finish();
    return std::vector<uint8_t>(digest.begin(), digest.end());
}

}  // namespace testsupport
