// Prints a recording's format, timecode, scene, take, tape, track names and chunks.
#include "cli/InfoCommand.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/EscapedText.h"
#include "job/BextDescription.h"
#include "job/JobTexts.h"
#include "job/SourceFormat.h"

namespace {

// A file with more channels than this gets no sTRK lines looked up past it.
constexpr int kMaxBextTracks = 64;

// A format with no name here comes out as its number in four hex digits, so 17 gives "0x0011".
// Zero gives an empty string, which InfoJson still writes as "".
std::string SampleFormatName(uint16_t sampleFormat)
{
    switch (sampleFormat) {
    case kFormatPcm:
        return "PCM";
    case kFormatFloat:
        return "IEEE float";
    case 0:
        return "";
    default: {
        // "0x", four digits and the terminator take 7 bytes; a 16-bit value never needs more
        // digits.
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", sampleFormat);
        return text;
    }
    }
}

// The tracks that the file names: the iXML's, else the description's sTRK<n>= lines.
std::vector<RecordingTrack> TracksOf(const RecordingInfo& info)
{
    // One source is used whole: as soon as the iXML names a single track, the description's lines
    // are not consulted, so the two are never mixed.
    if (!info.ixmlTracks.empty()) {
        return info.ixmlTracks;
    }
    std::vector<RecordingTrack> tracks;
    const int channels = info.channels < kMaxBextTracks ? info.channels : kMaxBextTracks;
    for (int n = 1; n <= channels; ++n) {
        // A number without a line is skipped but still counts: with only TRK1 and TRK3 given in a
        // four-channel file, the list holds tracks 1 and 3.
        const std::string name = BextDescriptionField(info.description, "TRK" + std::to_string(n));
        if (!name.empty()) {
            // The -1 marks an index that these lines do not give; the printers test for a negative
            // value before they show one.
            tracks.push_back({n, -1, n, name, ""});
        }
    }
    return tracks;
}

// Seconds to the millisecond, without a unit: InfoJson writes this text unquoted as a number, and
// InfoText adds the " s" itself.
std::string Duration(const RecordingInfo& info)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", info.DurationSeconds());
    return text;
}

// The fallback of 25 is repeated in InfoJson, without the remark, so a change to one needs the
// same change in the other.
std::string TimecodeRateText(const RecordingInfo& info)
{
    return info.timecodeRateText.empty() ? "25 (no TIMECODE_RATE)" : info.timecodeRateText;
}

// Tabs, line ends and backslashes in a name, written so that every field stays on its line.
std::string Escaped(const std::string& text)
{
    return EscapedText(text, CarriageReturn::Escaped);
}

std::string ChunkName(const ChunkListEntry& chunk)
{
    // The id is taken as exactly four bytes, so it needs no terminator. A form whose first byte is
    // zero counts as absent: LIST with the form INFO gives "LIST/INFO", a chunk without one just
    // its id.
    std::string name(chunk.id, 4);
    if (chunk.form[0] != '\0') {
        name += "/" + std::string(chunk.form, 4);
    }
    return name;
}

// The length of the UTF-8 sequence at text[i], 0 when the bytes there are none.
std::size_t Utf8Length(const std::string& text, std::size_t i)
{
    // Where char is signed, a byte such as 0xC3 would be negative and miss every range below,
    // hence the cast.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 would pass U+10FFFF, so
    // neither counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is none, and this test also keeps text[i + k]
    // below in range: a three-byte lead at index 4 of 5 bytes stops here.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        // Continuation bytes have 10 as their top two bits, which is what the mask leaves to
        // compare.
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

}  // namespace

// Returns the text with its quotes, ready to place in an object. Each branch must advance i
// itself, since the loop header does not; the tests run from the special ASCII cases to multi-byte
// sequences, so the last branch gets only bytes that fit nowhere else.
std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = Utf8Length(s, i)) {
            out += s.substr(i, length);
            i += length;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            ++i;
        }
    }
    return out + "\"";
}

// An empty container leaves out everything from the format to the chunks; the path, the warnings
// and the problem are printed regardless, so a failed file still shows its reason.
std::string InfoText(const std::string& path, const RecordingInfo& info)
{
    std::string text = "file: " + Escaped(path) + "\n";
    if (!info.container.empty()) {
        text += "format: " + info.container + "/WAVE " + SampleFormatName(info.sampleFormat) + "\n";
        text += "channels: " + std::to_string(info.channels) + "\n";
        text += "bits: " + std::to_string(info.bitsPerSample) + "\n";
        text += "rate: " + std::to_string(info.sampleRate) + "\n";
        text += "frames: " + std::to_string(info.frames) + "\n";
        text += "duration: " + Duration(info) + " s\n";
        text += "start timecode: " +
                (info.timecode.empty() ? std::string("none") : info.timecode + " at " + TimecodeRateText(info)) + "\n";
        text += "scene: " + Escaped(info.scene) + "\n";
        text += "take: " + Escaped(info.take) + "\n";
        text += "tape: " + Escaped(info.tape) + "\n";
        text += "note: " + Escaped(info.note) + "\n";
        for (const RecordingTrack& track : TracksOf(info)) {
            // With both indexes and a function, a line reads "track 1: Boom (channel index 3)
            // [MID]"; a missing interleave index shows as "?", while the other two parts are
            // dropped.
            text += "track " + (track.interleaveIndex >= 0 ? std::to_string(track.interleaveIndex) : "?") + ": " +
                    Escaped(track.name);
            if (track.channelIndex >= 0) {
                text += " (channel index " + std::to_string(track.channelIndex) + ")";
            }
            if (!track.function.empty()) {
                text += " [" + Escaped(track.function) + "]";
            }
            text += "\n";
        }
        for (const ChunkListEntry& chunk : info.chunks) {
            text += "chunk " + Escaped(ChunkName(chunk)) + " at " + HexOffset(chunk.position) + ", " +
                    std::to_string(chunk.size) + " bytes\n";
        }
        if (info.unlistedChunks > 0) {
            text += "chunks not listed: " + std::to_string(info.unlistedChunks) + "\n";
        }
        if (!info.walkEnd.empty()) {
            text += "end of chunks: " + Escaped(info.walkEnd) + "\n";
        }
    }
    for (const std::string& warning : info.warnings) {
        text += "warning: " + Escaped(warning) + "\n";
    }
    if (!info.problem.empty()) {
        text += "problem: " + Escaped(info.problem) + "\n";
    }
    return text;
}

// Builds one object without line breaks, as JsonString escapes those inside values. Keys up to
// "chunks" are written even when nothing was read, with null or an empty string for absent texts,
// so a reader can rely on them.
std::string InfoJson(const std::string& path, const RecordingInfo& info)
{
    std::string json = "{\"file\":" + JsonString(path);
    json += ",\"format\":" + (info.container.empty() ? std::string("null") : JsonString(info.container + "/WAVE"));
    json += ",\"sampleFormat\":" + JsonString(SampleFormatName(info.sampleFormat));
    json += ",\"formatTag\":" + std::to_string(info.formatTag);
    json += ",\"channels\":" + std::to_string(info.channels);
    json += ",\"bitsPerSample\":" + std::to_string(info.bitsPerSample);
    json += ",\"sampleRate\":" + std::to_string(info.sampleRate);
    json += ",\"frames\":" + std::to_string(info.frames);
    json += ",\"duration\":" + Duration(info);
    // The flag decides, not the value: a time reference of 0 is a real position and must not turn
    // into null.
    json += ",\"timeReference\":" + (info.hasTimeReference ? std::to_string(info.timeReference) : "null");
    json += ",\"timecode\":" + (info.timecode.empty() ? std::string("null") : JsonString(info.timecode));
    json += ",\"timecodeRate\":" + JsonString(info.timecodeRateText.empty() ? "25" : info.timecodeRateText);
    // The std::string is needed because two character pointers cannot be added.
    json += std::string(",\"dropFrame\":") + (IsDropFrame(info.timecodeRate) ? "true" : "false");
    json += ",\"scene\":" + JsonString(info.scene);
    json += ",\"take\":" + JsonString(info.take);
    json += ",\"tape\":" + JsonString(info.tape);
    json += ",\"note\":" + JsonString(info.note);
    json += ",\"tracks\":[";
    // Empty before the first element and a comma afterwards; it has to be reset before each
    // further array, or that array would open with a comma.
    const char* separator = "";
    for (const RecordingTrack& track : TracksOf(info)) {
        json += separator;
        separator = ",";
        json += "{\"interleaveIndex\":" +
                (track.interleaveIndex >= 0 ? std::to_string(track.interleaveIndex) : std::string("null"));
        json += ",\"channelIndex\":" +
                (track.channelIndex >= 0 ? std::to_string(track.channelIndex) : std::string("null"));
        json += ",\"name\":" + JsonString(track.name) + ",\"function\":" + JsonString(track.function) + "}";
    }
    json += "],\"chunks\":[";
    separator = "";
    for (const ChunkListEntry& chunk : info.chunks) {
        json += separator;
        separator = ",";
        json += "{\"id\":" + JsonString(std::string(chunk.id, 4));
        if (chunk.form[0] != '\0') {
            json += ",\"form\":" + JsonString(std::string(chunk.form, 4));
        }
        json += ",\"offset\":" + std::to_string(chunk.position) + ",\"size\":" + std::to_string(chunk.size) + "}";
    }
    json += "]";
    // Past the chunks, only what a file has: most have none of these.
    if (info.unlistedChunks > 0) {
        json += ",\"unlistedChunks\":" + std::to_string(info.unlistedChunks);
    }
    if (!info.walkEnd.empty()) {
        json += ",\"endOfChunks\":" + JsonString(info.walkEnd);
    }
    if (!info.warnings.empty()) {
        json += ",\"warnings\":[";
        separator = "";
        for (const std::string& warning : info.warnings) {
            json += separator + JsonString(warning);
            separator = ",";
        }
        json += "]";
    }
    json += ",\"problem\":" + (info.problem.empty() ? std::string("null") : JsonString(info.problem)) + "}";
    return json;
}

// A file that cannot be read does not end the loop: what info holds is still printed, and the
// failed status stays even if later files succeed.
int RunInfoCommand(const CliCommand& command)
{
    int status = kExitCompleted;
    bool first = true;
    for (const std::string& path : command.inputs) {
        // Declared inside the loop so that no field of one file carries over to the next.
        RecordingInfo info;
        if (!ReadRecordingInfo(path.c_str(), &info)) {
            status = kExitFailed;
        }
        if (command.json) {
            std::cout << InfoJson(path, info) << '\n';
        } else {
            // A blank line parts the text blocks, with none before the first; the JSON form needs
            // none, as each object has its own line.
            std::cout << (first ? "" : "\n") << InfoText(path, info);
        }
        first = false;
    }
    return status;
}
