// Read-only file maps on mmap, and the SIGBUS guard around the reads of them.
#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <mutex>

#include "platform/SystemCalls.h"

namespace platform {

namespace {

// Where a guarded call resumes, and what the handler found.
struct GuardFrame {
    sigjmp_buf resume;
    const CMappedFile* volatile faulted = nullptr;
    volatile int64_t offset = 0;
};

// Both belong to the thread: a SIGBUS from a map access is delivered to the thread that touched it.
thread_local GuardFrame* t_guard = nullptr;
thread_local CMappedFile* t_mapped = nullptr;

struct sigaction g_previous;

// Hands a signal that is not ours to whoever had SIGBUS before us.
void PassOn(int signal, siginfo_t* info, void* context)
{
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action: a fault comes back when the instruction runs again, a sent signal
    // is raised again.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    if (info == nullptr || info->si_code <= 0) {
        raise(signal);
    }
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    GuardFrame* frame = t_guard;
    if (frame != nullptr && info != nullptr && info->si_code > 0) {
        int64_t offset = 0;
        if (const CMappedFile* mapped = CMappedFile::FindHolder(info->si_addr, &offset)) {
            frame->faulted = mapped;
            frame->offset = offset;
            siglongjmp(frame->resume, 1);
        }
    }
    PassOn(signal, info, context);
}

void InstallHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action = {};
        action.sa_sigaction = OnBusError;
        // NODEFER: the guarded call leaves the handler by a jump that restores no signal mask,
        // so SIGBUS must not stay blocked after it.
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previous);
    });
}

// The least that one set-up of page tables covers.
constexpr int64_t kPopulateAhead = int64_t{1} << 20;

uint64_t PageSize()
{
    static const uint64_t size = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

CMappedFile::~CMappedFile()
{
    Release();
}

void CMappedFile::Attach(FileHandle file, int64_t begin, int64_t end)
{
    Release();
    m_fd = FileDescriptor(file);
    m_begin = begin;
    m_end = std::max(begin, end);
}

const uint8_t* CMappedFile::View(int64_t offset, uint64_t count)
{
    if (m_fd < 0 || count == 0 || offset < m_begin || offset > m_end || count > static_cast<uint64_t>(m_end - offset)) {
        return nullptr;
    }
    const int64_t last = offset + static_cast<int64_t>(count);
    if (m_base != nullptr && offset >= m_baseOffset && last <= m_baseOffset + static_cast<int64_t>(m_length)) {
        Populate(offset, last);
        return m_base + (offset - m_baseOffset);
    }
    Unmap();
    InstallHandler();
    const auto pageOffset = static_cast<int64_t>(static_cast<uint64_t>(offset) / PageSize() * PageSize());
    const uint64_t length = std::min(static_cast<uint64_t>(m_end - pageOffset),
                                     std::max(kMapWindow, static_cast<uint64_t>(last - pageOffset)));
    void* base = MapFile(length, m_fd, pageOffset);
    if (base == MAP_FAILED) {
        return nullptr;
    }
    madvise(base, length, MADV_SEQUENTIAL);
    m_base = static_cast<uint8_t*>(base);
    m_baseOffset = pageOffset;
    m_length = length;
    m_populatedEnd = pageOffset;
    m_nextMapped = t_mapped;
    t_mapped = this;
    Populate(offset, last);
    return m_base + (offset - m_baseOffset);
}

// Sets up the page tables of a view's pages before the caller touches them: one call for a
// megabyte costs less than the page faults it saves. A small view sets up the megabyte ahead of
// it, so that readers of small views make few calls. Only what no earlier view covered, so a
// later pass over the same window pays nothing. A failure is no error: the pages then come in
// by faults, and one the file no longer holds raises SIGBUS as before.
void CMappedFile::Populate(int64_t offset, int64_t last)
{
    if (last <= m_populatedEnd) {
        return;
    }
    const int64_t from = std::max(offset, m_populatedEnd);
    const auto pageFrom = static_cast<int64_t>(static_cast<uint64_t>(from) / PageSize() * PageSize());
    const int64_t to = std::min(std::max(last, pageFrom + kPopulateAhead),
                                m_baseOffset + static_cast<int64_t>(m_length));
    madvise(m_base + (pageFrom - m_baseOffset), static_cast<std::size_t>(to - pageFrom), MADV_POPULATE_READ);
    m_populatedEnd = to;
}

int64_t CMappedFile::CurrentSize() const
{
    struct stat info;
    if (m_fd < 0 || fstat(m_fd, &info) != 0) {
        return -1;
    }
    return info.st_size;
}

void CMappedFile::Release()
{
    Unmap();
    m_fd = -1;
    m_begin = m_end = 0;
}

const CMappedFile* CMappedFile::FindHolder(const void* address, int64_t* offset)
{
    const auto* byte = static_cast<const uint8_t*>(address);
    for (const CMappedFile* mapped = t_mapped; mapped != nullptr; mapped = mapped->m_nextMapped) {
        if (byte >= mapped->m_base && byte < mapped->m_base + mapped->m_length) {
            *offset = mapped->m_baseOffset + (byte - mapped->m_base);
            return mapped;
        }
    }
    return nullptr;
}

void CMappedFile::Unmap()
{
    if (m_base == nullptr) {
        return;
    }
    for (CMappedFile** link = &t_mapped; *link != nullptr; link = &(*link)->m_nextMapped) {
        if (*link == this) {
            *link = m_nextMapped;
            break;
        }
    }
    munmap(m_base, m_length);
    m_base = nullptr;
    m_length = 0;
    m_nextMapped = nullptr;
}

int CallGuarded(void (*body)(void*), void* context, const CMappedFile** faulted, int64_t* faultOffset)
{
    InstallHandler();
    GuardFrame frame;
    GuardFrame* const outer = t_guard;
    if (sigsetjmp(frame.resume, 0) != 0) {
        t_guard = outer;
        *faulted = frame.faulted;
        *faultOffset = frame.offset;
        return 0;
    }
    t_guard = &frame;
    body(context);
    t_guard = outer;
    return 1;
}

}  // namespace platform
