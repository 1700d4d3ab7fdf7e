// The chunks of a merged poly file around its samples: carried over from the lead file or generated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/ConvertJob.h"
#include "wave/WaveFile.h"

// A chunk of the lead file that the merged file carries, or one to generate (position -1).
struct CarriedChunk {
    int64_t position = -1;  // the lead's chunk ID
    uint32_t size = 0;  // its size field
    char id[4] = {};  // of a foreign chunk
};

struct LeadChunks {
    CarriedChunk bext;
    CarriedChunk cue;
    CarriedChunk plst;
    CarriedChunk list;  // a LIST of form type "adtl"; other lists are foreign chunks
    CarriedChunk ixml;
    std::string ixmlText;  // written in place of the lead's iXML when not empty
    int generatedTracks = 8;  // the merged channels: the track blocks of an iXML made without the lead's
    std::vector<CarriedChunk> foreign;  // in file order, each at its own position
    std::vector<std::string> notCarried;  // IDs of the lead's chunks that the filter left behind
    int64_t md5Written = -1;  // where the copy of the lead's MD5 chunk landed in the output; -1: none
};

// The fmt fields of the merged file.
struct PolyFormat {
    uint16_t formatTag = 1;  // 1 PCM, 3 IEEE float, 6 A-law, 7 µ-law
    uint16_t channels = 0;  // N
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint16_t bytesPerSample = 0;  // the sample container
};

// First sample byte of each layout: "VD-BWF 1" and "VD-BWF 2" at 32768, "VD-BWF 3" at 4096.
int64_t SampleStartOffset(int layout);

// Finds in the lead file what the merged file takes from it. A lead of many chunks takes a
// while: a nonzero cancel flag ends the search early (the caller then stops).
// Chunks of other kinds behind the lead's samples are left out where its cue points and lists lie
// ahead of them (their IDs in notCarried), unless keepAll.
void FindLeadChunks(CWaveFile& lead, LeadChunks* chunks, const CancelFlag* cancel, bool keepAll = false);

// Bytes from the start of the file to the end of the chunks before the pad chunk, in a RIFF
// file (an RF64 one has the ds64 chunk's kDs64ChunkBytes more).
uint64_t HeadBytes(const LeadChunks& chunks, int layout);
// Bytes of the chunks after the samples.
uint64_t TailBytes(const LeadChunks& chunks, int layout);
// Position of the first sample byte after a head of headBytes.
uint64_t FirstSampleAt(uint64_t headBytes, int layout);

// RIFF header (or, for form RF64, the RF64 header and its ds64 chunk), bext, fmt and, for
// layout 1, the metadata chunks. 1 when all were stored; 0 also when the cancel flag was found
// nonzero between two chunk copies.
int WriteHeadChunks(CWaveFile& lead, LeadChunks& chunks, int layout, const PolyFormat& format, WaveForm form,
                    CWaveFile& out, uint8_t* buffer, const CancelFlag* cancel);

// A pad chunk that makes the data chunk's first sample land on the layout's offset, when
// there is room for its header. 1 when stored (or when none was due).
int WritePadChunk(CWaveFile& out, int layout);

// For layouts 2 and 3, the metadata chunks behind the samples (never an iXML).
int WriteTailChunks(CWaveFile& lead, LeadChunks& chunks, int layout, CWaveFile& out, uint8_t* buffer,
                    const CancelFlag* cancel);

// Makes an 858-byte bext's coding history describe the merged file. 1 unless a write failed.
int RewriteBextHistory(CWaveFile& out, const PolyFormat& format);
