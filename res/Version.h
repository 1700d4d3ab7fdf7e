// The version data of the application.
#pragma once

#include <cstdint>

namespace res {

// Gathers the application's version numbers, version texts and names in one compile-time constant,
// whose productName also goes into the application's resource table.
struct VersionInfo {
    uint16_t fileVersion[4];
    uint16_t productVersion[4];
    const char* fileVersionText;
    const char* productVersionText;
    const char* fileDescription;
    const char* internalName;
    const char* originalFilename;
    const char* productName;
};

// The numbers 2, 1, 0, 0 and the text "ver2.10" are entered separately; change them together.
inline constexpr VersionInfo kVersion = {
    {2, 1, 0, 0},     {2, 1, 0, 0},     "ver2.10",    "ver2.10", "BWF file convert application.",
    "Trackmason.exe", "Trackmason.exe", "Trackmason",
};

}  // namespace res
