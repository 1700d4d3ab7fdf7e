// Builds bext bodies for tests.
#include "tests/support/BextBody.h"

namespace testsupport {

// Cuts the description at 256 bytes and stores the time reference low byte first: 0x0102 puts 02
// at offset 338 and 01 at 339.
std::vector<uint8_t> BextBody(const std::string& description, uint64_t timeReference)
{
    std::vector<uint8_t> body(858, 0);
    for (std::size_t k = 0; k < description.size() && k < 256; ++k) {
        body[k] = static_cast<uint8_t>(description[k]);
    }
    for (int k = 0; k < 8; ++k) {
        body[338 + k] = static_cast<uint8_t>(timeReference >> (8 * k));
    }
    return body;
}

}  // namespace testsupport
