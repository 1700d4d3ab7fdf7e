// COutputFile: temporary names, their leftovers, and the rename onto the final name.
#include "job/OutputFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "job/JobTexts.h"
#include "platform/CodePage.h"
#include "platform/Folder.h"

namespace {

constexpr char kTempSuffix[] = ".tmp";
// Room in a name for "." + "." + "<pid>-<n>" + ".tmp".
constexpr std::size_t kTempDecorations = 2 + 24 + sizeof kTempSuffix - 1;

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

// The entry the existence test before the overwrite question finds for name: name itself, else
// the first entry equal without regard to ASCII case; "" when there is none.
std::string ExistingEntry(int folder, const char* name)
{
    if (platform::EntryKindAt(folder, name) != platform::EntryKind::None) {
        return name;
    }
    for (const std::string& entry : platform::EntryNamesAt(folder)) {
        if (platform::CompareNoCase(entry.c_str(), name) == 0) {
            return entry;
        }
    }
    return "";
}

}  // namespace

COutputFile::~COutputFile()
{
    Abandon();
}

int COutputFile::RemoveLeftovers(int folder, const char* finalName, const std::string& except)
{
    const std::string prefix = TempPrefix(finalName);
    int noneHeld = 1;
    for (const std::string& name : platform::EntryNamesAt(folder)) {
        if (name == except || !IsTempOf(name, prefix)) {
            continue;
        }
        // A live job holds its temporary file (no sharing); a killed one's is free to take.
        platform::FileHandle leftover = platform::FileOpenExistingAt(folder, name.c_str());
        if (leftover == nullptr) {
            if (platform::EntryKindAt(folder, name.c_str()) == platform::EntryKind::File) {
                noneHeld = 0;
            }
            continue;
        }
        platform::UnlinkAt(folder, name.c_str());
        platform::FileClose(leftover);
    }
    return noneHeld;
}

int COutputFile::Create(int folder, const char* finalName, const char* finalPath, CWaveFile* wave, bool sync,
                        std::string* message)
{
    Abandon();
    m_finalName = finalName;
    m_finalPath = finalPath;
    m_oldName = ExistingEntry(folder, finalName);
    const platform::EntryKind existing = m_oldName.empty() ? platform::EntryKind::None
                                                           : platform::EntryKindAt(folder, m_oldName.c_str());
    if (existing == platform::EntryKind::Folder || existing == platform::EntryKind::Other) {
        *message = FileMessage(finalPath, file_text::kNameTaken);
        return 0;
    }

    m_tempName = TempPrefix(finalName) + std::to_string(getpid()) + "-" + std::to_string(++g_tempCount) + kTempSuffix;
    platform::FileHandle handle = platform::FileCreateNewAt(folder, m_tempName.c_str());
    if (handle == nullptr) {
        *message = FileMessage(finalPath, file_text::CreateFailed(errno));
        m_tempName.clear();
        return 0;
    }
    m_folder = folder;
    m_sync = sync;
    if (!wave->CreateOnHandle(handle, sync ? 1 : 0)) {
        platform::FileClose(handle);
        Abandon();
        *message = FileMessage(finalPath, file_text::CreateFailed(EBUSY));
        return 0;
    }
    m_wave = wave;
    // Made before the look at the others: of two jobs that start together, at least one sees
    // the other's temporary file.
    if (!RemoveLeftovers(folder, finalName, m_tempName)) {
        Abandon();
        *message = FileMessage(finalPath, file_text::kAnotherJobWrites);
        return 0;
    }
    if (existing == platform::EntryKind::File) {
        m_old = platform::FileOpenExistingAt(folder, m_oldName.c_str());
        if (m_old == nullptr && platform::EntryKindAt(folder, m_oldName.c_str()) == platform::EntryKind::File) {
            Abandon();
            *message = FileMessage(finalPath, file_text::kHeldByOther);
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
    // An old file that only matched without regard to case is what the user agreed to replace;
    // the new one has the exact name, so the old one goes now.
    if (!m_oldName.empty() && m_oldName != m_finalName) {
        platform::UnlinkAt(m_folder, m_oldName.c_str());
    }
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
    ReleaseOld();
}

void COutputFile::ReleaseOld()
{
    if (m_old != nullptr) {
        platform::FileClose(m_old);
        m_old = nullptr;
    }
}
