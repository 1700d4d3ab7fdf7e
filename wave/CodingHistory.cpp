// Builds the coding history text for the bext chunks that the jobs write or rewrite.
#include "wave/CodingHistory.h"

#include <cstdio>
#include <cstring>

void FormatCodingHistory(char out[kCodingHistorySize], uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate)
{
    char text[kCodingHistorySize + 64];
    int length;
    if (channels == 1) {
        length = std::snprintf(text, sizeof text, "PCM\r\nmono\r%dbit\r", bitsPerSample);
    } else if (channels == 2) {
        length = std::snprintf(text, sizeof text, "PCM\r\nstereo\r%dbit\r", bitsPerSample);
    } else {
        length = std::snprintf(text, sizeof text, "PCM\r\n%dchannel\r%dbit\r", channels, bitsPerSample);
    }
    // Only the two CD-family rates keep their fraction; every other rate is cut to whole kHz.
    if (sampleRate == 44100 || sampleRate == 88200) {
        std::snprintf(text + length, sizeof text - length, "%2.1fkHz\r", sampleRate / 1000.0);
    } else {
        std::snprintf(text + length, sizeof text - length, "%ukHz\r", sampleRate / 1000);
    }
    std::memset(out, 0, kCodingHistorySize);
    std::memcpy(out, text, std::strlen(text));
}
