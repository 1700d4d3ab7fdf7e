// Rewrites the coding history of a bext of our own size in place.
#include "job/CodingHistoryRewrite.h"

#include "wave/CodingHistory.h"
#include "wave/GeneratedChunkSizes.h"

// Writes 256 bytes of freshly formatted history at bextPosition + 8 + 602, past the chunk's ID,
// size field and fixed part: 622 for a bext at 12. A negative position or another size returns 1
// with nothing written.
int RewriteCodingHistory(CWaveFile& file, int64_t bextPosition, uint32_t bextSize, uint16_t channels,
                         uint16_t bitsPerSample, uint32_t sampleRate)
{
    if (bextPosition < 0 || bextSize != kGeneratedBextSize) {
        return 1;
    }
    const int64_t historyPosition = bextPosition + 8 + kBextFixedSize;
    char history[kCodingHistorySize];
    FormatCodingHistory(history, channels, bitsPerSample, sampleRate);
    return file.Seek(historyPosition, platform::kSeekBegin) == historyPosition &&
           file.Write(history, kCodingHistorySize) == kCodingHistorySize;
}
