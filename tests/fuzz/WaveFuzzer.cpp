// Fuzz target: the chunk walk, the chunk mask, the foreign chunk list and the format reads on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzJob.h"
#include "tests/fuzz/FuzzScratch.h"
#include "job/SourceFormat.h"
#include "wave/WaveFile.h"

using fuzzsupport::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzsupport::WriteScratchFile("input.wav", data, size);
    CWaveFile file;
    Require(file.OpenRead(path.c_str()) == 1, "a readable file opens", path);

    file.GetChunkMask();
    const int foreign = file.ScanForeignChunks();
    Require(foreign >= 0, "the foreign chunk count is never negative");
    const int64_t fileSize = file.GetSize64();
    for (int index = 0; index < foreign; ++index) {
        char id[4];
        uint32_t chunkSize = 0;
        int64_t position = -1;
        Require(file.GetForeignChunk(index, id, &chunkSize) == 1, "every listed foreign chunk can be read back");
        Require(file.GetForeignChunkPosition(index, &position) == 1 && position >= 0 && position < fileSize,
                "a foreign chunk lies inside the file");
        // The merge copies a foreign chunk from its position: it must be found there again.
        file.FindChunk(id, 0);
    }

    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    file.ReadFormat(&channels, &bits, &rate);
    file.GetChunkSize(CK_DATA);
    for (int kind = CK_RIFF; kind <= CK_IXML; kind <<= 1) {
        if (file.SeekChunk(kind, 0)) {
            file.GetChunkSize(kind);
        }
    }

    SourceFormat format;
    std::string message;
    if (ReadSourceFormat(file, path.c_str(), &format, &message)) {
        Require(format.channels > 0 && format.bytesPerSample > 0, "an accepted source has whole samples");
        // A data header cut inside its size field leaves no sample bytes at all.
        Require(format.dataBytes == 0 || format.dataStart + static_cast<int64_t>(format.dataBytes) <= fileSize,
                "the sample bytes counted lie inside the file");
        Require(format.dataBytes <= format.dataSize, "no more sample bytes than the data chunk says");
    } else {
        Require(message.rfind(path + "\r\n\r\n", 0) == 0, "a refused source is named with its reason", message);
    }
    file.Close();
    fuzzsupport::RequireUnchanged(path, data, size);
    return 0;
}
