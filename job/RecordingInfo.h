// What a user wants to know of a recording before splitting it: format, timecode, scene, take, tape, tracks, chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/Timecode.h"
#include "wave/ChunkList.h"

struct RecordingTrack {
    int interleaveIndex = -1;  // the track's place in this file; -1 when not given
    int channelIndex = -1;  // the recorder's track number; -1 when not given
    int place = 0;  // its channel in this file: interleaveIndex, else its position in the list
    std::string name;
    std::string function;
};

struct RecordingInfo {
    std::string container;  // "RIFF", "RF64" or "BW64"; "" when the header is no wave header
    uint16_t formatTag = 0;  // as in the fmt chunk; EXTENSIBLE's sub-format in sampleFormat
    uint16_t sampleFormat = 0;
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint64_t frames = 0;  // the frames the split writes; for a file it refuses, the whole frames held
    bool hasTimeReference = false;  // a bext (or, without one, the iXML's timestamp) gave one
    uint64_t timeReference = 0;  // samples since midnight
    TimecodeRate timecodeRate;  // the iXML's TIMECODE_RATE, else 25 frames
    std::string timecodeRateText;  // as the iXML gives it; "" when the 25-frame default stands
    std::string timecode;  // HH:MM:SS:FF of the time reference; "" without one
    std::string scene;
    std::string take;
    std::string tape;
    std::string note;
    std::string circled;  // the iXML's CIRCLED ("TRUE", "FALSE")
    std::string family;  // FILE_SET/FAMILY_UID
    std::string setIndex;  // FILE_SET/FILE_SET_INDEX
    std::string description;  // the bext description, to its first NUL
    bool tracksByInterleave = false;  // the iXML tracks carry INTERLEAVE_INDEX
    std::vector<RecordingTrack> ixmlTracks;  // in the iXML's order
    std::vector<ChunkListEntry> chunks;
    uint64_t unlistedChunks = 0;  // chunks past the listed ones (ListChunks)
    std::string walkEnd;  // what the chunk walk met at its end, when not the end of the file
    std::vector<std::string> warnings;  // the split's warnings about the file, reasons only
    std::string problem;  // why the split refuses the file (or it cannot be read); "" when it converts

    double DurationSeconds() const { return sampleRate == 0 ? 0.0 : static_cast<double>(frames) / sampleRate; }
};

// Reads what it can of the wave file at path. Returns 1 when the split converts the file
// (its warnings in warnings), else 0 with what was read filled in and the split's reason (or
// why the file could not be read) in problem.
int ReadRecordingInfo(const char* path, RecordingInfo* info);

// The name of the track of channel (1-based) of a poly file: the NAME, else the FUNCTION, of the
// iXML track whose place is the channel (its INTERLEAVE_INDEX, else its position among the
// tracks), else the bext description's sTRK<channel>= line; "" when neither names it.
std::string PolyTrackName(const RecordingInfo& info, int channel);

// The name of the track of a mono channel file of channel (1-based): its single iXML track's
// NAME, else its FUNCTION, else as PolyTrackName.
std::string MonoTrackName(const RecordingInfo& info, int channel);
