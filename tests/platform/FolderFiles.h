// Small files by text in a test's temp folder, and a folder's names in directory order.
#pragma once

#include <dirent.h>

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

// The names of a folder in the order readdir gives them, "." and ".." included.
inline std::vector<std::string> DirectoryOrder(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}
