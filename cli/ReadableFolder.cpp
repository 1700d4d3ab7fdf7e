// The check that a folder named on the command line can be listed.
#include "cli/ReadableFolder.h"

#include <dirent.h>

#include <cerrno>
#include <iostream>

#include "cli/TerminalText.h"
#include "job/JobTexts.h"
#include "platform/Path.h"

// Tests the joined search path before opening the folder, and turns either failure into a message
// on standard error and a false result.
bool CheckReadableFolder(const std::string& folder)
{
    char pattern[platform::kMaxPath + 1];
    if (!platform::JoinPath(pattern, folder.c_str(), "*.wav")) {
        std::cerr << ForTerminal(PathTooLongMessage(folder + "/*.wav")) << '\n';
        return false;
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        // Saved at once, since the calls that build and print the message may change errno.
        const int error = errno;
        std::cerr << ForTerminal(FileMessage(folder.c_str(), cli_text::FolderUnreadable(error))) << '\n';
        return false;
    }
    closedir(directory);
    return true;
}
