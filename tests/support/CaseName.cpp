// Test names for parameterised cases from the index and a text of the case.
#include "tests/support/CaseName.h"

namespace testsupport {

std::string CaseName(std::size_t index, std::string_view text)
{
    constexpr std::size_t kMaxNameLength = 60;
    std::string name = "Case" + std::to_string(index);
    bool inGap = true;  // the '_' after the index comes with the first letter or digit
    for (const char c : text) {
        if (name.size() >= kMaxNameLength) break;
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            inGap = true;
            continue;
        }
        if (inGap) name += '_';
        inGap = false;
        name += c;
    }
    return name;
}

}  // namespace testsupport
