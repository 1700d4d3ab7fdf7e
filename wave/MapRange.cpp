// CWaveFile::MapRange: a read-only memory map of a byte range of the open file.
#include "platform/MappedFile.h"
#include "wave/WaveFile.h"

int CWaveFile::MapRange(int64_t begin, int64_t end, platform::CMappedFile* map)
{
    if (m_hFile == nullptr) {
        return 0;
    }
    map->Attach(m_hFile, begin, end);
    return 1;
}
