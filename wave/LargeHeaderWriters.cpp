// Writes the RF64/BW64 header with its ds64 chunk, and the ds64 sizes once the samples are written.
#include <cstring>

#include "wave/ByteOrder.h"
#include "wave/WaveFile.h"

namespace {

// Body offsets of the ds64 fields after the RIFF size.
constexpr int64_t kDs64DataSizeAt = kDs64Position + 8 + 8;

}  // namespace

int CWaveFile::WriteLargeHeader(WaveForm form)
{
    const char* id = LargeFormId(form);
    if (id == nullptr || m_hFile == nullptr || m_nReadOnly != 0) {
        return 0;
    }
    uint8_t header[kDs64Position + kDs64ChunkBytes] = {};
    std::memcpy(header, id, 4);
    WriteLE32(header + 4, kSizeInDs64);
    std::memcpy(header + 8, chunk_id::kWave, 4);
    std::memcpy(header + kDs64Position, chunk_id::kDs64, 4);
    WriteLE32(header + kDs64Position + 4, kDs64FixedSize);
    // RIFF size, data size, sample count and a table length of 0 follow as zeros.
    if (Write(header, sizeof header) != sizeof header) {
        return 0;
    }
    m_nLargeHeader = 1;
    return 1;
}

int CWaveFile::SetDs64Sizes(uint64_t dataSize, uint64_t sampleCount)
{
    if (m_nLargeHeader == 0) {
        return 0;
    }
    uint8_t fields[16];
    WriteLE64(fields, dataSize);
    WriteLE64(fields + 8, sampleCount);
    const int64_t end = Tell();
    const int stored = Seek(kDs64DataSizeAt, platform::kSeekBegin) == kDs64DataSizeAt &&
                       Write(fields, sizeof fields) == sizeof fields;
    return Seek(end, platform::kSeekBegin) == end && stored;
}
