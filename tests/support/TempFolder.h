// TempFolder: a fresh folder under the test temp dir, removed with everything in it.
#pragma once

#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder();  // <testing::TempDir()>trackmason-XXXXXX, unique per instance
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name; nothing is created.
    std::string File(const std::string& name) const;
    // Creates the sub-folder name (and its parents) and returns its path.
    std::string MakeFolder(const std::string& name) const;

private:
    std::string m_path;
};

}  // namespace testsupport
