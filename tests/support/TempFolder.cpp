// TempFolder: mkdtemp under the test temp dir, remove_all when the test is done.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

// Ties a folder's life to an object: the constructor makes it, the destructor deletes it with its
// contents. Paths from File and MakeFolder lie inside it, so they are of no use after that.
TempFolder::TempFolder()
{
    std::string pattern = testing::TempDir() + "trackmason-XXXXXX";
    // mkdtemp writes the chosen name over the X letters in place.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a folder under " << testing::TempDir();
    }
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error_code, remove_all reports file system errors without throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::File(const std::string& name) const
{
    return m_path + "/" + name;
}

std::string TempFolder::MakeFolder(const std::string& name) const
{
    const std::string path = File(name);
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

}  // namespace testsupport
