// Runs the split job in tests: recording sinks, answers and reports, and a strict chunk lister.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "polytomono/SplitJob.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace splittest {

class RecordingStatusLine : public IStatusLine {
public:
    void SetText(const char* text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// Keeps every range and position; sets the cancel flag when the cancelAt-th position arrives.
class RecordingProgress : public IProgressBar {
public:
    void SetRange(uint32_t lower, uint32_t upper) override { ranges.emplace_back(lower, upper); }
    void SetPos(uint32_t position) override
    {
        positions.push_back(position);
        if (cancel != nullptr && positions.size() == cancelAt) {
            cancel->store(1);
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    std::vector<uint32_t> positions;
    CancelFlag* cancel = nullptr;
    std::size_t cancelAt = 0;
};

// A chunk as a strict reader sees it: every odd chunk followed by its pad byte.
struct ChunkEntry {
    std::string id;
    std::size_t position;
    uint32_t size;
};

// The top-level chunks inside the RIFF header, walking with pad bytes; stops where a chunk
// header does not fit.
std::vector<ChunkEntry> ChunksOf(const std::vector<uint8_t>& file);
// The first entry with this ID.
std::optional<ChunkEntry> FindEntry(const std::vector<ChunkEntry>& chunks, const std::string& id);

class SplitHarness {
public:
    SplitHarness();

    // Writes wave as <temp>/src/<name> and returns its path.
    std::string Source(const std::string& name, const testsupport::WaveBuilder& wave);
    // One row per (path, mask); the file name is the path's last component.
    JobOutcome Split(const std::vector<std::pair<std::string, uint16_t>>& rows);
    JobOutcome Split(const std::string& path, uint16_t mask) { return Split({{path, mask}}); }

    // <out>/<stem>/<stem>_<n>.wav
    std::string MonoPath(const std::string& stem, int channel) const;
    std::vector<uint8_t> Mono(const std::string& stem, int channel) const;

    testsupport::TempFolder temp;
    std::string outFolder;
    RecordingStatusLine line1;
    RecordingStatusLine line2;
    RecordingProgress progress;
    CancelFlag cancel{0};
    Answer answer = Answer::Ok;
    std::vector<std::string> questions;
    std::vector<std::string> reports;
};

// The bytes of channel (0-based) of frames frames of the builder's pattern, one after another.
std::vector<uint8_t> ChannelPattern(const testsupport::WaveFormat& format, uint32_t frames, uint16_t channel);

bool Exists(const std::string& path);

}  // namespace splittest
