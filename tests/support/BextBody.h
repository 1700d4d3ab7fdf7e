// A bext body for tests: description text and time reference in the broadcast extension layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// 858 bytes (602 fixed, 256 of coding history): description zero filled to 256, the time
// reference at body offset 338, everything else zero.
std::vector<uint8_t> BextBody(const std::string& description, uint64_t timeReference);

}  // namespace testsupport
