// Fuzz target: the info of a recording on any bytes, which must tell what the split makes of them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "job/RecordingInfo.h"
#include "job/SplitSource.h"
#include "tests/fuzz/FuzzJob.h"
#include "tests/fuzz/FuzzScratch.h"
#include "wave/WaveFile.h"

using fuzzsupport::Require;

// Puts one input through ReadRecordingInfo and through ReadSplitSource and takes the second as the
// reference: the verdict, and then the frame count or the reason for refusal, must agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzsupport::WriteScratchFile("take.wav", data, size);
    RecordingInfo info;
    const int read = ReadRecordingInfo(path.c_str(), &info);

    CWaveFile file;
    Require(file.OpenRead(path.c_str()) == 1, "a readable file opens", path);
    SourceFormat format;
    std::string message;
    const int splits = ReadSplitSource(file, path.c_str(), &format, &message);
    file.Close();

    Require(read == splits, "info refuses exactly what the split refuses", message);
    if (splits) {
        Require(info.problem.empty(), "a file the split converts has no problem", info.problem);
        Require(info.frames == SplitFrames(format), "info gives the frames the split writes");
    } else {
        // The split's message is the path, a blank line and the reason; info.problem must hold the
        // reason alone.
        Require(message == path + "\r\n\r\n" + info.problem, "info gives the split's reason", info.problem);
        Require(info.warnings.empty(), "a refused file has no warnings");
    }
    Require(info.chunks.size() <= kMaxListedChunks + 4, "the chunk list stays bounded");
    for (const ChunkListEntry& chunk : info.chunks) {
        // Offset 12 is the first after the RIFF header and a chunk header takes 8 bytes, so in a
        // 20-byte input only position 12 passes: 12 + 8 = 20.
        Require(chunk.position >= 12 && chunk.position + 8 <= static_cast<int64_t>(size),
                "a listed chunk header lies inside the file");
        // A chunk cut off by the end of the file may hold fewer bytes than it states.
        Require(chunk.held <= chunk.size, "no chunk holds more than its size");
    }
    fuzzsupport::RequireUnchanged(path, data, size);
    return 0;
}
