// Writes one channel of an open poly source as a mono file.
#pragma once

#include <string>

#include "job/ConvertJob.h"
#include "job/SourceFormat.h"
#include "platform/MappedFile.h"
#include "wave/WaveFile.h"

enum class MonoFileResult { Written, Cancelled, Failed };

// Where a mono file goes: name in the stem folder open on folder, path to name it in messages;
// sync: flushed to the device before its rename; setFiles: the mono files written of its
// source, which its iXML file set counts.
struct MonoTarget {
    int folder;
    const char* name;
    const char* path;
    bool sync;
    int setFiles;
};

// Creates the mono file of target through mono and writes channel channelIndex (0-based) of source into it:
// the source's header with a one-channel fmt, a pad chunk that puts the first sample at byte
// 32768 where the header leaves room, the channel's samples zero-filled to a multiple of 2048
// bytes, the chunks that follow the source's samples, and the mono coding history in a bext of
// 858 bytes. The progress bar runs from 0 to format.dataBytes. The file is written under a
// temporary name and takes its final name only when complete; on Cancelled and Failed the
// temporary file is removed and an old file of that name stays; on Failed *message names the
// file and the reason. One frame of the source must fit in the 2048-byte read buffer. samples
// is a view of the source's sample bytes [format.dataStart, format.dataStart + format.dataBytes),
// kept for every channel of the source.
MonoFileResult WriteMonoFile(CWaveFile& source, const char* sourcePath, const SourceFormat& format,
                             platform::CMappedFile& samples, int channelIndex, CWaveFile& mono,
                             const MonoTarget& target, IProgressBar* progress, CancelFlag* cancel,
                             std::string* message);
