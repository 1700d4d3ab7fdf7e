// Test names for parameterised cases whose parameters carry no name of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

// "Case<index>_<text>": the letters and digits of text as they stand, each run of other bytes
// as one '_', cut at about 60 characters. The index keeps apart two texts that read the same.
std::string CaseName(std::size_t index, std::string_view text);

}  // namespace testsupport
