// COutputFile: temporary names, their leftovers, and the rename onto the final name.
#include "job/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "job/JobTexts.h"
#include "platform/Folder.h"

namespace {

constexpr char kTempSuffix[] = ".tmp";
// Room in a name for "." + "." + "<pid>-<n>" + ".tmp".
constexpr std::size_t kTempDecorations = 2 + 24 + sizeof kTempSuffix - 1;

// How many names a job tries for its temporary file, and for its claim, before it gives up.
constexpr int kTempAttempts = 100;

std::atomic<unsigned> g_tempCount{0};

// ".<final name>." with the final name cut where the whole temporary name would outgrow
// NAME_MAX; the same for every run, so a later run finds a killed run's leftovers.
std::string TempPrefix(const char* finalName)
{
    std::string prefix = finalName;
    if (prefix.size() > NAME_MAX - kTempDecorations) {
        prefix.resize(NAME_MAX - kTempDecorations);
    }
    return "." + prefix + ".";
}

bool IsDigits(const std::string& text, std::size_t begin, std::size_t end)
{
    if (begin >= end) {
        return false;
    }
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// name is "<prefix><digits>-<digits>.tmp".
bool IsTempOf(const std::string& name, const std::string& prefix)
{
    const std::size_t suffixLength = sizeof kTempSuffix - 1;
    if (name.size() <= prefix.size() + suffixLength || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffixLength, suffixLength, kTempSuffix) != 0) {
        return false;
    }
    const std::size_t end = name.size() - suffixLength;
    const std::size_t dash = name.find('-', prefix.size());
    return dash != std::string::npos && dash < end && IsDigits(name, prefix.size(), dash) &&
           IsDigits(name, dash + 1, end);
}

// The claim on finalName: a second name of a writer's temporary file, ".<final name>.tmp". A link
// is made in one step or not at all, so of two jobs that make it at once exactly one gets it; its
// lock is the temporary file's, taken before the link exists, so a claim whose lock is free was
// left by a job that is gone.
std::string ClaimName(const char* finalName)
{
    return TempPrefix(finalName) + "tmp";
}

// The process whose temporary file name is: the digits after the prefix.
pid_t WriterOf(const std::string& name, const std::string& prefix)
{
    return static_cast<pid_t>(std::strtol(name.c_str() + prefix.size(), nullptr, 10));
}

// A writer that is still running (or one we may not signal, which runs too) keeps its file.
bool IsRunning(pid_t writer)
{
    return writer == getpid() || kill(writer, 0) == 0 || errno == EPERM;
}

// Removes name from folder when the descriptor held opens the same file still.
void UnlinkIfSame(int folder, const char* name, platform::FileHandle held)
{
    struct stat now;
    struct stat open;
    if (fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && fstat(platform::FileDescriptor(held), &open) == 0 &&
        now.st_ino == open.st_ino && now.st_dev == open.st_dev) {
        platform::UnlinkAt(folder, name);
    }
}

}  // namespace

COutputFile::~COutputFile()
{
    Abandon();
}

int COutputFile::RemoveLeftovers(int folder, const char* finalName, std::vector<std::string>* skipped)
{
    RemoveDeadTemps(folder, finalName, {}, skipped);
    const std::string claim = ClaimName(finalName);
    platform::FileHandle held = platform::FileOpenExistingAt(folder, claim.c_str());
    if (held == nullptr) {
        return errno == EWOULDBLOCK ? 0 : 1;
    }
    // Its writer is gone: the claim goes too.
    UnlinkIfSame(folder, claim.c_str(), held);
    platform::FileClose(held);
    return 1;
}

void COutputFile::RemoveDeadTemps(int folder, const char* finalName, const std::string& except,
                                  std::vector<std::string>* skipped)
{
    const std::string prefix = TempPrefix(finalName);
    for (const std::string& name : platform::EntryNamesAt(folder)) {
        // A running job's temporary file is its own until it renames it, locked or not.
        if (name == except || !IsTempOf(name, prefix) || IsRunning(WriterOf(name, prefix))) {
            continue;
        }
        platform::FileHandle leftover = platform::FileOpenExistingAt(folder, name.c_str());
        if (leftover == nullptr) {
            // Another user's file that we may not open, or one held after all; a link or a
            // folder under such a name is not ours at all.
            if ((errno == EACCES || errno == EPERM) && skipped != nullptr) {
                skipped->push_back(name);
            }
            continue;
        }
        if (!platform::UnlinkAt(folder, name.c_str()) && skipped != nullptr) {
            skipped->push_back(name);
        }
        platform::FileClose(leftover);
    }
}

int COutputFile::CreateTemp(int folder, std::string* message)
{
    // A name that is taken (a killed run's file, a link or a folder that someone put there) is
    // passed over for the next one.
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        m_tempName = TempPrefix(m_finalName.c_str()) + std::to_string(getpid()) + "-" + std::to_string(++g_tempCount) +
                     kTempSuffix;
        platform::FileHandle handle = platform::FileCreateNewAt(folder, m_tempName.c_str());
        if (handle != nullptr) {
            m_lockFd = fcntl(platform::FileDescriptor(handle), F_DUPFD_CLOEXEC, 0);
            if (m_lockFd < 0 || !m_wave->CreateOnHandle(handle, m_sync ? 1 : 0)) {
                const int error = m_lockFd < 0 ? errno : EBUSY;
                platform::FileClose(handle);
                *message = FileMessage(m_finalPath.c_str(), file_text::CreateFailed(error));
                return 0;
            }
            return 1;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    *message = FileMessage(m_finalPath.c_str(), file_text::CreateFailed(errno));
    m_tempName.clear();
    return 0;
}

int COutputFile::Claim(int folder)
{
    const std::string claim = ClaimName(m_finalName.c_str());
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        if (linkat(folder, m_tempName.c_str(), folder, claim.c_str(), 0) == 0) {
            m_claimed = true;
            return 1;
        }
        if (errno != EEXIST) {
            // A file system without hard links: the temporary files alone tell of other jobs.
            return NoOtherWriter(folder);
        }
        platform::FileHandle held = platform::FileOpenExistingAt(folder, claim.c_str());
        if (held == nullptr) {
            if (errno == EWOULDBLOCK) {
                return 0;
            }
            // Not a file that a job of ours made: the claim cannot be had.
            return NoOtherWriter(folder);
        }
        UnlinkIfSame(folder, claim.c_str(), held);
        platform::FileClose(held);
    }
    return 0;
}

int COutputFile::NoOtherWriter(int folder)
{
    const std::string prefix = TempPrefix(m_finalName.c_str());
    for (const std::string& name : platform::EntryNamesAt(folder)) {
        if (name == m_tempName || !IsTempOf(name, prefix)) {
            continue;
        }
        platform::FileHandle other = platform::FileOpenExistingAt(folder, name.c_str());
        if (other == nullptr && errno == EWOULDBLOCK) {
            return 0;
        }
        platform::FileClose(other);
    }
    return 1;
}

int COutputFile::Create(int folder, const char* finalName, const char* finalPath, CWaveFile* wave, bool sync,
                        std::string* message)
{
    Abandon();
    m_finalName = finalName;
    m_finalPath = finalPath;
    // The file system answers for the exact name; where it folds case, the file it found keeps
    // the name it has on disk.
    std::string onDisk;
    const platform::EntryKind existing = platform::EntryOnDiskAt(folder, finalName, &onDisk);
    if (existing == platform::EntryKind::Folder || existing == platform::EntryKind::Other) {
        *message = FileMessage(finalPath, file_text::kNameTaken);
        return 0;
    }
    // A drop folder that may not be read cannot be flushed after the rename: said before anything
    // is written.
    if (sync && !platform::IsFolderReadable(folder)) {
        *message = FileMessage(finalPath, file_text::kFolderNotFlushable);
        return 0;
    }
    m_finalName = onDisk;
    m_folder = folder;
    m_sync = sync;
    m_wave = wave;
    if (!CreateTemp(folder, message)) {
        m_wave = nullptr;
        Abandon();
        return 0;
    }
    if (!Claim(folder)) {
        Abandon();
        *message = FileMessage(finalPath, file_text::kAnotherJobWrites);
        return 0;
    }
    RemoveDeadTemps(folder, m_finalName.c_str(), m_tempName, nullptr);
    if (existing == platform::EntryKind::File) {
        m_old = platform::FileOpenExistingAt(folder, m_finalName.c_str());
        if (m_old == nullptr && errno != ENOENT) {
            const int error = errno;
            Abandon();
            *message = FileMessage(finalPath, error == EWOULDBLOCK ? std::string(file_text::kHeldByOther)
                                                                   : file_text::CannotReplace(error));
            return 0;
        }
    }
    return 1;
}

int COutputFile::Commit(std::string* message)
{
    if (m_wave == nullptr) {
        *message = WriteFailureMessage(m_finalPath.c_str(), 0);
        return 0;
    }
    m_wave->Close();
    if (m_wave->HasWriteError()) {
        *message = WriteFailureMessage(m_finalPath.c_str(), m_wave->ErrorCode());
        Abandon();
        return 0;
    }
    if (!platform::RenameAt(m_folder, m_tempName.c_str(), m_finalName.c_str())) {
        *message = WriteFailureMessage(m_finalPath.c_str(), errno);
        Abandon();
        return 0;
    }
    m_tempName.clear();
    m_wave = nullptr;
    // The lock goes only now: up to here the claim and the temporary file were a running job's.
    ReleaseClaim();
    ReleaseOld();
    if (m_sync && !platform::SyncFolder(m_folder)) {
        // The new file is in place; only its survival of a power cut is in doubt.
        *message = FileMessage(m_finalPath.c_str(), file_text::FolderSyncFailed(errno));
        return 0;
    }
    return 1;
}

void COutputFile::Abandon()
{
    if (m_wave != nullptr) {
        m_wave->Close();
        m_wave = nullptr;
    }
    if (!m_tempName.empty()) {
        platform::UnlinkAt(m_folder, m_tempName.c_str());
        m_tempName.clear();
    }
    ReleaseClaim();
    ReleaseOld();
}

void COutputFile::ReleaseClaim()
{
    if (m_claimed) {
        platform::UnlinkAt(m_folder, ClaimName(m_finalName.c_str()).c_str());
        m_claimed = false;
    }
    if (m_lockFd >= 0) {
        close(m_lockFd);
        m_lockFd = -1;
    }
}

void COutputFile::ReleaseOld()
{
    if (m_old != nullptr) {
        platform::FileClose(m_old);
        m_old = nullptr;
    }
}
