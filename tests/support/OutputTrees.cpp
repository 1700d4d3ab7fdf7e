// RunProgram over fork and exec; TreeBytes over std::filesystem.
#include "tests/support/OutputTrees.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/FileBytes.h"

namespace testsupport {

// Runs a program in a child process and waits for its exit status, and reads a folder's files into
// a map. The two functions share no state.
int RunProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must stay unchanged until execv has
    // run.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int input = ::open("/dev/null", O_RDONLY);
        const int output = ::open("/dev/null", O_WRONLY);
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    // A child ended by a signal has no exit status and gives -1; a failed execv shows as the
    // child's 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::vector<uint8_t>> TreeBytes(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::vector<uint8_t>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Relative paths as keys let the trees of two different folders compare equal,
            // whatever order the iterator visits them in.
            files[fs::relative(entry.path(), folder).string()] = ReadFileBytes(entry.path().string());
        }
    }
    return files;
}

}  // namespace testsupport
