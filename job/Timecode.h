// Start timecode of a recording: its time reference in samples shown as HH:MM:SS:FF at a frame rate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TimecodeRate {
    uint32_t numerator = 25;  // frames per second as a fraction: 25/1, 30000/1001
    uint32_t denominator = 1;
    bool dropFrame = false;
};

// Reads an iXML TIMECODE_RATE ("25/1", "30000/1001", "25", "29.97") and TIMECODE_FLAG ("DF" for
// drop frame). false, with rate untouched, when the rate text is no positive rate.
bool ParseTimecodeRate(std::string_view rateText, std::string_view flagText, TimecodeRate* rate);

// True for the rates that count in drop frame: 30000/1001 and its multiples with TIMECODE_FLAG DF.
bool IsDropFrame(const TimecodeRate& rate);

// HH:MM:SS:FF (HH:MM:SS;FF in drop frame) of the frame that holds sample samplesSinceMidnight at sampleRate: frames
// counted at the real rate (23.976 counts 24 frames a timecode second), drop-frame numbers skipped where the flag says
// so, hours past 23 wrapped. "" for a sample rate of 0.
std::string FormatTimecode(uint64_t samplesSinceMidnight, uint32_t sampleRate, const TimecodeRate& rate);
