// Path joining and copying within the 259-byte limit.
#include "platform/Path.h"

#include <cstring>

namespace platform {

// Joins, copies, measures and splits paths. The functions that write to a caller's buffer measure
// with a bounded strnlen first and leave the buffer an empty string on failure, so a caller that
// ignores the result never sees half a path. FolderOf works on std::string and has no length
// limit.
int JoinPath(char* out, const char* folder, const char* name)
{
    if (out == nullptr) {
        return 0;
    }
    if (folder == nullptr || name == nullptr) {
        out[0] = '\0';
        return 0;
    }
    // Assembled aside first: callers may pass out as folder or name.
    char joined[kMaxPath + 1];
    std::size_t length = strnlen(folder, kMaxPath + 1);
    if (length > kMaxPath) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(joined, folder, length);
    if (length == 0 || joined[length - 1] != kSeparator) {
        // A folder of 259 bytes without a final separator leaves no room for one.
        if (length == kMaxPath) {
            out[0] = '\0';
            return 0;
        }
        joined[length++] = kSeparator;
    }
    while (*name == kSeparator) {
        ++name;
    }
    std::size_t nameLength = strnlen(name, kMaxPath + 1);
    if (length + nameLength > kMaxPath) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(joined + length, name, nameLength);
    joined[length + nameLength] = '\0';
    std::memcpy(out, joined, length + nameLength + 1);
    return 1;
}

int CopyPath(char* out, const char* text)
{
    if (out == nullptr) {
        return 0;
    }
    if (text == nullptr) {
        out[0] = '\0';
        return 0;
    }
    std::size_t length = strnlen(text, kMaxPath + 1);
    if (length > kMaxPath) {
        out[0] = '\0';
        return 0;
    }
    // memmove because out may be text itself; the extra byte is the terminator.
    std::memmove(out, text, length + 1);
    return 1;
}

int IsPathWithinLimit(const char* path)
{
    return path != nullptr && strnlen(path, kMaxPath + 1) <= kMaxPath;
}

std::string FolderOf(const std::string& path)
{
    // A trailing separator counts as the last one, so "/a/b/" gives "/a/b".
    const std::size_t slash = path.find_last_of(kSeparator);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string(1, kSeparator) : path.substr(0, slash);
}

}  // namespace platform
