// The scratch folder of a fuzzing process: made once, emptied per input, removed at exit.
#include "tests/fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzzsupport {

namespace {

std::string g_scratch;

void RemoveScratch()
{
    RemoveTree(g_scratch);
}

// Ends in abort, which runs no atexit handlers, so after a failure here the scratch folder stays
// on disk.
[[noreturn]] void GiveUp(const std::string& what)
{
    std::fprintf(stderr, "fuzz harness: %s\n", what.c_str());
    std::abort();
}

}  // namespace

const std::string& ScratchFolder()
{
    if (g_scratch.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/trackmason-fuzz-XXXXXX";
        // mkdtemp replaces the six X's in the string's own buffer, so after success pattern is the
        // folder's real path.
        if (mkdtemp(pattern.data()) == nullptr) {
            GiveUp("cannot make a scratch folder from " + pattern);
        }
        g_scratch = pattern;
        // With the first call coming from a running fuzz target, g_scratch is already constructed,
        // so this handler runs before its destructor.
        std::atexit(RemoveScratch);
    }
    return g_scratch;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size)
{
    // name may hold a subfolder, as src/take_1.wav does, but that folder must exist already:
    // ofstream makes none.
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a write that fails only then still reaches the check below.
    out.close();
    if (!out) {
        GiveUp("cannot write " + path);
    }
    return path;
}

std::string FreshScratchFolder(const std::string& name)
{
    const std::string path = ScratchFolder() + "/" + name;
    RemoveTree(path);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        GiveUp("cannot make " + path);
    }
    return path;
}

void RemoveTree(const std::string& path)
{
    // A path that does not exist is no error here, so FreshScratchFolder can call this before the
    // folder was ever made.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzzsupport
