// Shared pieces of the merge job tests: recording sinks, a source and output folder, and a walk of what was written.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "monotopoly/MergeJob.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace mergetest {

using testsupport::BytesOf;
using testsupport::LE16At;
using testsupport::LE32At;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

inline const WaveFormat kMono16 = WaveFormat::Pcm(1, 16, 48000);

class RecordingStatus : public IStatusLine {
public:
    void SetText(const char* text) override { texts.emplace_back(text); }
    std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
    std::vector<std::string> texts;
};

// Keeps the range and every position; sets the cancel flag once the cancelAfter-th position came.
class RecordingProgress : public IProgressBar {
public:
    void SetRange(uint32_t low, uint32_t high) override
    {
        lower = low;
        upper = high;
        ++rangeCalls;
    }
    void SetPos(uint32_t position) override
    {
        positions.push_back(position);
        if (cancel != nullptr && positions.size() == cancelAfter) {
            cancel->store(1);
        }
    }
    uint32_t lower = 0;
    uint32_t upper = 0;
    int rangeCalls = 0;
    std::vector<uint32_t> positions;
    CancelFlag* cancel = nullptr;
    std::size_t cancelAfter = 0;
};

struct MergeRun {
    JobOutcome outcome;
    std::vector<std::string> questions;
    std::vector<std::string> reports;
    RecordingStatus line1;
    RecordingStatus line2;
    RecordingProgress progress;
};

// One chunk of a written file, found by stepping 8 + size + pad from byte 12.
struct WrittenChunk {
    std::string id;
    std::size_t position = 0;
    uint32_t size = 0;
};

struct ChunkWalkResult {
    std::vector<WrittenChunk> chunks;
    bool endsAtFileEnd = false;  // the last chunk ends exactly at the end of the file
};

inline ChunkWalkResult WalkWritten(const std::vector<uint8_t>& file)
{
    ChunkWalkResult result;
    std::size_t position = 12;
    while (position + 8 <= file.size()) {
        WrittenChunk chunk{testsupport::TextAt(file, position, 4), position, testsupport::LE32At(file, position + 4)};
        result.chunks.push_back(chunk);
        position += 8 + static_cast<std::size_t>(chunk.size) + (chunk.size & 1u);
    }
    result.endsAtFileEnd = position == file.size();
    return result;
}

inline std::vector<std::string> IdsOf(const ChunkWalkResult& walk)
{
    std::vector<std::string> ids;
    for (const WrittenChunk& chunk : walk.chunks) {
        ids.push_back(chunk.id);
    }
    return ids;
}

// The first chunk with this ID; fails the test when there is none.
inline WrittenChunk ChunkNamed(const ChunkWalkResult& walk, const std::string& id)
{
    for (const WrittenChunk& chunk : walk.chunks) {
        if (chunk.id == id) {
            return chunk;
        }
    }
    ADD_FAILURE() << "no " << id << " chunk";
    return {};
}

inline std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& file, std::size_t position, std::size_t count)
{
    if (position >= file.size()) {
        return {};
    }
    const std::size_t end = std::min(file.size(), position + count);
    return std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(position),
                                file.begin() + static_cast<std::ptrdiff_t>(end));
}

// The samples of channel file n (index n - 1): the pattern's channel n - 1, so every file differs.
inline std::vector<uint8_t> MonoSamples(const WaveFormat& format, uint32_t frames, uint16_t channelIndex)
{
    std::vector<uint8_t> bytes;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const std::vector<uint8_t> sample = testsupport::PatternSample(format, frame, channelIndex);
        bytes.insert(bytes.end(), sample.begin(), sample.end());
    }
    return bytes;
}

// The merged samples as they must stand: frame by frame, channels 1..N, silence where a
// channel has no bytes (absent file, or past the end of its data).
inline std::vector<uint8_t> Interleaved(const std::array<std::vector<uint8_t>, 8>& channels, uint16_t channelCount,
                                        uint16_t bytesPerSample, uint32_t dataBytes, uint8_t silence = 0)
{
    const uint32_t frames = (dataBytes + bytesPerSample - 1) / bytesPerSample;
    std::vector<uint8_t> bytes;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        for (uint16_t channel = 0; channel < channelCount; ++channel) {
            for (uint16_t k = 0; k < bytesPerSample; ++k) {
                const std::size_t at = static_cast<std::size_t>(frame) * bytesPerSample + k;
                const bool inData = at < dataBytes && at < channels[channel].size();
                bytes.push_back(inData ? channels[channel][at] : silence);
            }
        }
    }
    return bytes;
}

// Names each case of a table after its name field.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& test) const
    {
        return test.param.name;
    }
};

// Failure output shows a case by its name rather than its bytes.
using testsupport::PrintTo;

inline std::array<bool, 8> Channels(std::initializer_list<int> numbers)
{
    std::array<bool, 8> present{};
    for (int number : numbers) {
        present[number - 1] = true;
    }
    return present;
}

class MergeJobTest : public ::testing::Test {
public:
    std::string ChannelPath(int number, const std::string& stem = "take") const
    {
        return src + "/" + stem + "_" + std::to_string(number) + ".wav";
    }
    void WriteChannel(int number, const WaveBuilder& wave) const { ASSERT_TRUE(wave.WriteTo(ChannelPath(number))); }
    // A plain mono file of the pattern for channel number.
    void WriteMonoChannel(int number, const WaveFormat& format, uint32_t frames) const
    {
        WriteChannel(number, WaveBuilder().Fmt(format).Data(MonoSamples(format, frames, number - 1)));
    }
    std::string OutputPath() const { return out + "/take.wav"; }
    std::vector<uint8_t> Output() const { return testsupport::ReadFileBytes(OutputPath()); }

    MergeRun Run(const std::array<bool, 8>& present, int layout = 1, Answer answer = Answer::Ok,
                 std::size_t cancelAfter = 0)
    {
        MergeRequest request;
        request.hasStem = true;
        request.stem = "take";
        request.srcFolder = src;
        request.outFolder = out;
        request.present = present;
        request.layout = layout;
        return RunRequest(request, answer, cancelAfter);
    }

    MergeRun RunRequest(const MergeRequest& request, Answer answer = Answer::Ok, std::size_t cancelAfter = 0)
    {
        MergeRun run;
        CancelFlag cancel{0};
        if (cancelAfter != 0) {
            run.progress.cancel = &cancel;
            run.progress.cancelAfter = cancelAfter;
        }
        run.outcome = RunMergeJob(
            request, &run.line1, &run.line2, &run.progress, &cancel,
            [&](const std::string& text) {
                run.questions.push_back(text);
                return answer;
            },
            [&](const std::string& text) { run.reports.push_back(text); });
        run.progress.cancel = nullptr;
        return run;
    }

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

}  // namespace mergetest
