// Paths and private copies of the real recordings.
#include "tests/support/RealRecordings.h"

#include <filesystem>

#include "tests/support/FileBytes.h"

namespace testsupport {

// Builds paths under the folder that TM_REAL_FIXTURES names at compile time; the existence check
// and the copy both get their paths here.
std::string RealRecording(const std::string& name)
{
    return std::string(TM_REAL_FIXTURES) + "/" + name;
}

bool HaveRealRecording(const std::string& name)
{
    return std::filesystem::exists(RealRecording(name));
}

bool CopyRealRecording(const std::string& name, const std::string& to)
{
    const std::string original = RealRecording(name);
    if (!std::filesystem::is_directory(original)) {
        return CopyFileTo(original, to);
    }
    // Only the folder's direct entries are copied, under their own names, and the first failure
    // ends the copy with the earlier files left in place.
    for (const auto& entry : std::filesystem::directory_iterator(original)) {
        if (!CopyFileTo(entry.path().string(), to + "/" + entry.path().filename().string())) {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
