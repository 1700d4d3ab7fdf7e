// Recording sinks and the strict chunk lister for the split job tests.
#include "tests/polytomono/SplitJobHarness.h"

#include <sys/stat.h>

#include "tests/support/FileBytes.h"

namespace splittest {

// Starts at 12, past the RIFF ID, its size field and the form type. A chunk at 12 with size 3 puts
// the next one at 12 + 8 + 3 + 1 = 24. The size is not checked against the file, so the last entry
// may claim more bytes than there are.
std::vector<ChunkEntry> ChunksOf(const std::vector<uint8_t>& file)
{
    std::vector<ChunkEntry> chunks;
    std::size_t position = 12;
    while (position + 8 <= file.size()) {
        const uint32_t size = testsupport::LE32At(file, position + 4);
        chunks.push_back({testsupport::TextAt(file, position, 4), position, size});
        position += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    return chunks;
}

std::optional<ChunkEntry> FindEntry(const std::vector<ChunkEntry>& chunks, const std::string& id)
{
    for (const ChunkEntry& chunk : chunks) {
        if (chunk.id == id) {
            return chunk;
        }
    }
    return std::nullopt;
}

// outFolder is built from temp, which works because temp is declared before it in the class.
SplitHarness::SplitHarness() : outFolder(temp.MakeFolder("out"))
{
    temp.MakeFolder("src");
}

std::string SplitHarness::Source(const std::string& name, const testsupport::WaveBuilder& wave)
{
    const std::string path = temp.File("src/" + name);
    wave.WriteTo(path);
    return path;
}

JobOutcome SplitHarness::Split(const std::vector<std::pair<std::string, uint16_t>>& rows)
{
    SplitRequest request;
    request.outFolder = outFolder;
    for (const auto& [path, mask] : rows) {
        // Without a slash, npos + 1 wraps to 0 and the whole path becomes the file name.
        const std::size_t slash = path.find_last_of('/');
        request.rows.push_back({path.substr(slash + 1), path, mask});
    }
    // Lets the progress sink raise the flag in the middle of the job. With cancelAt left at 0 it
    // does not fire, since the count is at least 1 when compared.
    progress.cancel = &cancel;
    return RunSplitJob(
        request, &line1, &line2, &progress, &cancel,
        [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        },
        [this](const std::string& text) { reports.push_back(text); });
}

// channel counts from 1 here, while ChannelPattern counts from 0.
std::string SplitHarness::MonoPath(const std::string& stem, int channel) const
{
    return outFolder + "/" + stem + "/" + stem + "_" + std::to_string(channel) + ".wav";
}

std::vector<uint8_t> SplitHarness::Mono(const std::string& stem, int channel) const
{
    return testsupport::ReadFileBytes(MonoPath(stem, channel));
}

std::vector<uint8_t> ChannelPattern(const testsupport::WaveFormat& format, uint32_t frames, uint16_t channel)
{
    std::vector<uint8_t> bytes;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const std::vector<uint8_t> sample = testsupport::PatternSample(format, frame, channel);
        bytes.insert(bytes.end(), sample.begin(), sample.end());
    }
    return bytes;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace splittest
