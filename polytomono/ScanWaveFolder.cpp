// ScanWaveFolder: reads the fmt fields and size of each "*.wav" entry of a folder.
#include "polytomono/ScanWaveFolder.h"

#include "platform/Find.h"
#include "platform/Path.h"
#include "wave/WaveFile.h"

namespace {

WaveListRow ReadRow(const char* folder, const char* name)
{
    WaveListRow row{name, 0, 0, 0, 0, 0};
    char path[platform::kMaxPath + 1];
    if (platform::JoinPath(path, folder, name)) {
        // Neither step is tested: whatever fails leaves its fields at 0.
        CWaveFile wave;
        wave.OpenRead(path);
        wave.ReadFormat(&row.channels, &row.bitsPerSample, &row.sampleRate);
        row.fileSize = static_cast<uint64_t>(wave.GetSize64());
        wave.Close();
    }
    row.channelMask = ChannelMaskFor(row.channels);
    return row;
}

}  // namespace

std::vector<WaveListRow> ScanWaveFolder(const char* folder)
{
    std::vector<WaveListRow> rows;
    platform::ForEachEntry(folder, "*.wav", [&](const platform::FindData& entry) {
        rows.push_back(ReadRow(folder, entry.name));
        return true;
    });
    return rows;
}
