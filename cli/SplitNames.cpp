// Names split outputs from a template and the source's track names, and refuses two outputs of one name.
#include "cli/SplitNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "job/BextDescription.h"
#include "job/JobTexts.h"
#include "job/RecordingInfo.h"
#include "job/SplitSource.h"
#include "polytomono/WaveListRow.h"
#include "wave/WaveFile.h"

namespace {

// One field of a template at text[at] == '{': its length through '}', 0 when it is no field.
std::size_t FieldLength(const std::string& text, std::size_t at, std::string* field)
{
    const std::size_t close = text.find('}', at);
    if (close == std::string::npos) {
        return 0;
    }
    *field = text.substr(at + 1, close - at - 1);
    return close - at + 1;
}

// "n:0W": the channel number zero-padded to W digits, W from 1 to 9.
bool IsPaddedNumber(const std::string& field)
{
    return field.size() == 4 && field.compare(0, 3, "n:0") == 0 && field[3] >= '1' && field[3] <= '9';
}

int WidthOf(const std::string& field)
{
    return field[3] - '0';
}

// The channel count of a file's fmt chunk; 0 when it cannot be read (the job then says why).
uint16_t ChannelCount(const char* path)
{
    CWaveFile file;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    if (file.OpenRead(path)) {
        file.ReadFormat(&channels, &bits, &rate);
        file.Close();
    }
    return channels;
}

// The TRK<channel>= text of a bext description, bare or behind a one-letter prefix ("sTRK1=", "zTRK1=").
std::string DescriptionTrack(const std::string& description, int channel)
{
    const std::string key = "TRK" + std::to_string(channel);
    std::string value = BextDescriptionValue(description, key);
    for (char prefix = 'A'; value.empty() && prefix <= 'z'; ++prefix) {
        if (std::isalpha(static_cast<unsigned char>(prefix)) != 0) {
            value = BextDescriptionValue(description, prefix + key);
        }
    }
    return value;
}

// The channel's track: its iXML NAME, else FUNCTION, else the description's TRK text, else its number.
std::string TrackOf(const RecordingInfo& info, int channel)
{
    std::string track = PolyTrackName(info, channel);
    if (track.empty()) {
        track = DescriptionTrack(info.description, channel);
    }
    return track.empty() ? std::to_string(channel) : track;
}

}  // namespace

int CheckNameTemplate(const std::string& nameTemplate, std::string* error)
{
    if (nameTemplate.empty() || nameTemplate.find('/') != std::string::npos) {
        *error = "--name takes a file name template without \"/\", such as {stem}_{n:02} or {track}";
        return 0;
    }
    for (std::size_t at = nameTemplate.find('{'); at != std::string::npos; at = nameTemplate.find('{', at + 1)) {
        std::string field;
        const std::size_t length = FieldLength(nameTemplate, at, &field);
        if (length == 0 || (field != "stem" && field != "n" && field != "track" && !IsPaddedNumber(field))) {
            *error = "--name: unknown field '" + nameTemplate.substr(at, length == 0 ? std::string::npos : length) +
                     "'; the fields are {stem}, {n}, {n:02} and {track}";
            return 0;
        }
    }
    return 1;
}

std::string ExpandName(const std::string& nameTemplate, const std::string& stem, int channel, const std::string& track)
{
    std::string name;
    for (std::size_t at = 0; at < nameTemplate.size();) {
        std::string field;
        const std::size_t length = nameTemplate[at] == '{' ? FieldLength(nameTemplate, at, &field) : 0;
        if (length == 0) {
            name += nameTemplate[at++];
            continue;
        }
        if (field == "stem") {
            name += stem;
        } else if (field == "n") {
            name += std::to_string(channel);
        } else if (field == "track") {
            name += FileNamePiece(track);
        } else {
            char number[32];
            std::snprintf(number, sizeof number, "%0*d", WidthOf(field), channel);
            name += number;
        }
        at += length;
    }
    // A name of leading dots would be hidden, or be the folder itself.
    for (std::size_t k = 0; k < name.size() && name[k] == '.'; ++k) {
        name[k] = '_';
    }
    return name + ".wav";
}

std::string FileNamePiece(const std::string& track)
{
    std::string piece = track;
    for (char& byte : piece) {
        const auto value = static_cast<unsigned char>(byte);
        if (byte == '/' || value < 0x20 || value == 0x7F) {
            byte = '_';
        }
    }
    for (std::size_t k = 0; k < piece.size() && piece[k] == '.'; ++k) {
        piece[k] = '_';
    }
    return piece;
}

int PlanSplitRow(const std::string& file, const std::vector<int>& channelsAsked, const std::string& nameTemplate,
                 SplitRow* row, std::string* message)
{
    const uint16_t channels = ChannelCount(file.c_str());
    std::vector<int> wanted = channelsAsked;
    for (int channel : wanted) {
        // Checked for every file before any is written: a channel asked for and not there is an
        // error, not an empty folder.
        if (channels != 0 && channel > channels) {
            *message = FileMessage(file.c_str(), cli_text::NoSuchChannel(channel, channels));
            return 0;
        }
    }
    const bool named = nameTemplate != kDefaultNameTemplate;
    // A file that cannot be read is left to the job, which says why; so is a row the mask holds.
    if (channels == 0 || (channels <= kSplitMaskChannels && !named)) {
        const uint16_t available = ChannelMaskFor(channels);
        uint16_t selected = available;
        if (!wanted.empty()) {
            selected = 0;
            for (int channel : wanted) {
                selected = static_cast<uint16_t>(selected | (channel <= 16 ? 1u << (channel - 1) : 0u));
            }
            selected &= available;
        }
        row->selectedMask = selected;
        return 1;
    }
    if (wanted.empty()) {
        for (int channel = 1; channel <= channels; ++channel) {
            wanted.push_back(channel);
        }
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    RecordingInfo info;
    if (nameTemplate.find("{track}") != std::string::npos) {
        ReadRecordingInfo(file.c_str(), &info);
    }
    const std::string fileName = row->fileName;
    const std::string stem = fileName.substr(0, fileName.find_last_of('.'));
    for (int channel : wanted) {
        const std::string name = ExpandName(nameTemplate, stem, channel, TrackOf(info, channel));
        for (const SplitOutput& earlier : row->outputs) {
            if (earlier.name == name) {
                *message = FileMessage(file.c_str(), cli_text::OneNameTwice(name, earlier.channel, channel));
                return 0;
            }
        }
        row->outputs.push_back({channel, name});
    }
    return 1;
}
