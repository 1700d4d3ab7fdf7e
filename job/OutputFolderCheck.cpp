// The output folder check: each component found as typed, else in its one other spelling.
#include "job/OutputFolderCheck.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "job/JobTexts.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Find.h"
#include "platform/Path.h"

namespace {

// The entries of folder spelt like name without regard to ASCII case that are folders (or links
// to folders), name itself left out, in listing order.
std::vector<std::string> OtherSpellings(const std::string& folder, const std::string& name)
{
    std::vector<std::string> found;
    DIR* listing = opendir(folder.empty() ? "/" : folder.c_str());
    if (listing == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_name != name && platform::CompareNoCase(entry->d_name, name.c_str()) == 0 &&
            platform::IsFolderPath((folder + "/" + entry->d_name).c_str())) {
            found.emplace_back(entry->d_name);
        }
    }
    closedir(listing);
    // Listing order, so that the message names them the same way on every file system.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return platform::CompareListingOrder(a.c_str(), b.c_str()) < 0;
    });
    return found;
}

}  // namespace

OutputFolderProblem CheckOutputFolder(const char* typed, std::string* resolved, std::string* reason)
{
    *resolved = typed;
    if (!platform::IsPathWithinLimit(typed)) {
        *reason = file_text::kPathTooLong;
        return OutputFolderProblem::TooLong;
    }
    if (*typed == '\0') {
        *reason = output_text::Missing(typed);
        return OutputFolderProblem::Missing;
    }
    // resolved is rewritten in place, component by component; the part before the component is
    // the folder that holds it as the file system has it.
    std::size_t begin = 0;
    while (begin < resolved->size()) {
        std::size_t end = resolved->find('/', begin);
        if (end == std::string::npos) {
            end = resolved->size();
        }
        const std::string name = resolved->substr(begin, end - begin);
        const std::string parent = resolved->substr(0, begin > 0 ? begin - 1 : 0);
        const std::string here = resolved->substr(0, end);
        struct stat info;
        if (!name.empty() && name != "." && name != ".." && stat(here.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                *reason = output_text::Unreachable(here, errno);
                return OutputFolderProblem::Unreachable;
            }
            const std::vector<std::string> spellings = OtherSpellings(begin == 0 ? "." : parent, name);
            if (spellings.empty()) {
                *reason = output_text::Missing(here);
                return OutputFolderProblem::Missing;
            }
            if (spellings.size() > 1) {
                *reason = output_text::SeveralSpellings(begin == 0 ? "" : (parent.empty() ? "/" : parent), spellings);
                return OutputFolderProblem::SeveralSpellings;
            }
            resolved->replace(begin, name.size(), spellings[0]);
        }
        if (!platform::IsFolderPath(end == 0 ? "/" : resolved->substr(0, end).c_str())) {
            *reason = output_text::NotAFolder(resolved->substr(0, end));
            return OutputFolderProblem::NotAFolder;
        }
        begin = end + 1;
    }
    if (!platform::IsWritableVolumeFolder(resolved->c_str())) {
        *reason = output_text::NotWritable(EROFS);
        return OutputFolderProblem::NotWritable;
    }
    if (faccessat(AT_FDCWD, resolved->c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        *reason = output_text::NotWritable(errno);
        return OutputFolderProblem::NotWritable;
    }
    return OutputFolderProblem::None;
}

int IsValidOutputFolder(const char* path)
{
    std::string resolved;
    std::string reason;
    if (CheckOutputFolder(path, &resolved, &reason) == OutputFolderProblem::SeveralSpellings) {
        return 0;
    }
    return platform::PathExists(path) || platform::IsWritableVolumeFolder(path);
}

void ResolveOutputFolder(char* path)
{
    std::string resolved;
    std::string reason;
    if (CheckOutputFolder(path, &resolved, &reason) == OutputFolderProblem::None &&
        resolved.size() == std::strlen(path)) {
        std::memcpy(path, resolved.data(), resolved.size());
    }
}
