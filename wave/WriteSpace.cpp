// CWaveFile::WriteSpace and CommitWrite: bytes built in place in the file's buffer instead of copied in.
#include "wave/WaveFile.h"

// What WriteSpace offers at once stays well inside the handle's buffer.
static_assert(CWaveFile::kMaxWriteSpace <= platform::kFileBufferSize);

uint8_t* CWaveFile::WriteSpace(uint32_t count)
{
    if (m_hFile == nullptr || m_nReadOnly != 0 || count > kMaxWriteSpace) {
        return nullptr;
    }
    return platform::FileWriteSpace(m_hFile, count);
}

uint32_t CWaveFile::CommitWrite(uint32_t count)
{
    if (m_hFile == nullptr || m_nReadOnly != 0) {
        return 0;
    }
    return platform::FileCommitWrite(m_hFile, count) ? count : 0;
}
