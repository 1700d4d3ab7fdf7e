// The XDG Desktop folder.
#include "platform/ui/SpecialFolders.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Path.h"

namespace {

// Finds the user's Desktop by trying sources in turn: the environment, the user-dirs file, then a
// Desktop folder under home. GetDesktopFolder drives the search, ExpandValue turns a configured
// value into a path, and an empty string from either source means that the next choice applies.
// HomeFolder prefers HOME and asks the password database only when HOME is unset or empty.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A user-dirs value: quoted, either "$HOME/..." or an absolute path.
std::string ExpandValue(std::string value, const std::string& home)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Dropping the five characters of $HOME keeps the slash: with home /home/u, "$HOME/Desk"
    // becomes /home/u/Desk.
    if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
    // A relative value is placed under home; an empty one stays empty so that the caller's default
    // applies.
    return value.empty() ? value : home + "/" + value;
}

std::string FromUserDirsFile(const std::string& home)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = configHome != nullptr && *configHome != '\0' ? configHome : home + "/.config";
    // If the file can't be opened, the loop below reads no line and the result is empty.
    std::ifstream file(folder + "/user-dirs.dirs");
    const std::string key = "XDG_DESKTOP_DIR=";
    for (std::string line; std::getline(file, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, key.size(), key) == 0) {
            std::string value = line.substr(start + key.size());
            // Trailing blanks and a carriage return must go first, since ExpandValue strips the
            // quotes only when the closing one is the last character.
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
                value.pop_back();
            }
            return ExpandValue(value, home);
        }
    }
    return {};
}

}  // namespace

int GetDesktopFolder(char* path)
{
    // Emptied up front, so a return of 0 leaves a valid empty string.
    path[0] = '\0';
    const std::string home = HomeFolder();
    const char* fromEnvironment = std::getenv("XDG_DESKTOP_DIR");
    std::string desktop = fromEnvironment != nullptr && *fromEnvironment != '\0' ? ExpandValue(fromEnvironment, home)
                                                                                 : FromUserDirsFile(home);
    // Where nothing names one, the XDG default stands.
    if (desktop.empty()) desktop = home + "/Desktop";
    if (!IsFolder(desktop)) desktop = home;
    while (desktop.size() > 1 && desktop.back() == '/') desktop.pop_back();
    if (desktop.empty() || desktop.size() > platform::kMaxPath) return 0;
    // The extra byte copies the terminating null.
    std::memcpy(path, desktop.c_str(), desktop.size() + 1);
    return 1;
}
