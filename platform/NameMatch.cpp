// Case-blind wildcard matching and the exact-else-case-blind name resolution.
#include "platform/NameMatch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/CodePage.h"
#include "platform/Path.h"

namespace platform {

namespace {

// Decides whether a name fits a pattern and finds the real entry behind a path whose last
// component may differ in case. Matching runs over a pointer range, so MatchWildcard can retry
// with a shortened pattern without copying it. ResolveExactPath splits the path, tries the name as
// given, and reads the folder only when that fails.
char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Glob with backtracking to the last '*': linear in practice, and no recursion
// for a hostile pattern of many stars.
bool MatchGlob(const char* pattern, const char* patternEnd, const char* name)
{
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (pattern < patternEnd && *pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (pattern < patternEnd && (*pattern == '?' || AsciiLower(*pattern) == AsciiLower(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            // The last star takes one more byte and the pattern restarts just after it. For "*ab"
            // on "aab", 'b' fails against the second 'a', the star takes the first 'a', and the
            // rest matches.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (pattern < patternEnd && *pattern == '*') {
        ++pattern;
    }
    return pattern == patternEnd;
}

}  // namespace

int HasWildcard(const char* text)
{
    return std::strpbrk(text, "*?") != nullptr ? 1 : 0;
}

int MatchWildcard(const char* pattern, const char* name)
{
    const char* end = pattern + std::strlen(pattern);
    if (MatchGlob(pattern, end, name)) {
        return 1;
    }
    // "*.*" on "readme" fails at first for want of a dot; without its last two bytes the pattern
    // is "*", which matches.
    bool endsInDotStar = end - pattern >= 2 && end[-2] == '.' && end[-1] == '*';
    if (endsInDotStar && std::strchr(name, '.') == nullptr) {
        return MatchGlob(pattern, end - 2, name) ? 1 : 0;
    }
    return 0;
}

const char* SplitLastComponent(const char* path, char* folder)
{
    const char* slash = LastChar(path, kSeparator);
    if (slash == nullptr) {
        std::strcpy(folder, ".");
        return path;
    }
    if (slash == path) {
        std::strcpy(folder, "/");
    } else {
        std::size_t length = static_cast<std::size_t>(slash - path);
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    return slash + 1;
}

int ResolveExactPath(const char* path, char* resolved)
{
    resolved[0] = '\0';
    if (!IsPathWithinLimit(path)) {
        return 0;
    }
    char folder[kMaxPath + 1];
    const char* last = SplitLastComponent(path, folder);
    if (*last == '\0') {
        return 0;
    }
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link still counts as an existing name.
    if (lstat(path, &info) == 0) {
        std::strcpy(resolved, path);
        return 1;
    }
    DIR* dir = opendir(folder);
    if (dir == nullptr) {
        return 0;
    }
    int found = 0;
    while (dirent* entry = readdir(dir)) {
        // Equal without regard to ASCII case means equal length, so the
        // resolved path fits wherever the given one did.
        if (CompareNoCase(entry->d_name, last) == 0) {
            std::strcpy(resolved, path);
            // last points into path, so last - path is the offset where the entry's own spelling
            // replaces the given one.
            std::strcpy(resolved + (last - path), entry->d_name);
            found = 1;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace platform
