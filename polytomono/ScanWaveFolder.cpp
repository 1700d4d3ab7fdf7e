// ScanWaveFolder: reads the fmt fields and size of each "*.wav" entry of a folder.
#include "polytomono/ScanWaveFolder.h"

#include <cerrno>

#include "platform/Find.h"
#include "platform/Path.h"
#include "wave/WaveFile.h"

namespace {

// The row of one entry; false for an entry that is no file (a folder, a device, a pipe, a
// socket, also behind a link), which the open looks at and leaves unopened.
bool ReadRow(const char* folder, const char* name, WaveListRow* row)
{
    *row = WaveListRow{name, 0, 0, 0, 0, 0};
    char path[platform::kMaxPath + 1];
    if (platform::JoinPath(path, folder, name)) {
        // What else fails leaves its fields at 0: a file that cannot be read is still a file.
        CWaveFile wave;
        if (!wave.OpenRead(path) && (errno == EISDIR || errno == ENODEV)) {
            return false;
        }
        wave.ReadFormat(&row->channels, &row->bitsPerSample, &row->sampleRate);
        row->fileSize = static_cast<uint64_t>(wave.GetSize64());
        wave.Close();
    }
    row->channelMask = ChannelMaskFor(row->channels);
    return true;
}

}  // namespace

std::vector<WaveListRow> ScanWaveFolder(const char* folder)
{
    std::vector<WaveListRow> rows;
    platform::ForEachEntry(folder, "*.wav", [&](const platform::FindData& entry) {
        WaveListRow row;
        if (!entry.isDirectory && ReadRow(folder, entry.name, &row)) {
            rows.push_back(row);
        }
        return true;
    });
    return rows;
}

WaveListRow ScanWaveFile(const char* folder, const char* name)
{
    WaveListRow row;
    ReadRow(folder, name, &row);
    return row;
}
