// Small files by text in a test's temp folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

// Writes text as the file name in folder and returns its path.
inline std::string PutFile(const testsupport::TempFolder& folder, const std::string& name,
                           const std::string& text = std::string())
{
    std::string path = folder.File(name);
    testsupport::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}

inline std::string ReadText(const std::string& path)
{
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}
