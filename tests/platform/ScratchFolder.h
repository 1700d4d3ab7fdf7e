// A fresh folder under the test temp dir per test, removed with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

// Makes a uniquely named folder for a test and deletes it with its contents when the object goes
// out of scope, so its paths are of use only while it lives. Join just builds a path, while Put
// and MakeFolder also create the entry. The free functions below read a file back whole, as text
// or as bytes.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = testing::TempDir() + "tm-XXXXXX";
        // mkdtemp replaces the six X in place, so pattern itself holds the real folder name
        // afterwards.
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "cannot make a scratch folder under " << testing::TempDir();
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Join(const std::string& name) const { return m_path + "/" + name; }

    // Writes bytes as a file named name and returns its path.
    std::string Put(const std::string& name, const std::string& bytes = std::string()) const
    {
        std::string path = Join(name);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string MakeFolder(const std::string& name) const
    {
        std::string path = Join(name);
        // Missing parents are made too, so name may be nested like "a/b"; Put expects its folder
        // to exist.
        std::filesystem::create_directories(path);
        return path;
    }

private:
    std::string m_path;
};

inline std::string ReadWholeFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, without an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::string bytes = ReadWholeFile(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
