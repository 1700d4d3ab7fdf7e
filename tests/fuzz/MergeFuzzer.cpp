// Fuzz target: the merge job on a lead file of any bytes beside a valid second channel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "monotopoly/MergeJob.h"
#include "tests/fuzz/FuzzJob.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/WaveBuilder.h"
#include "job/SourceFormat.h"
#include "wave/WaveFile.h"

using fuzzsupport::Require;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

namespace {

// A mono channel file in the lead's sample format where the lead has a readable one, so that
// the merge gets past its set checks; 16-bit PCM otherwise.
std::vector<uint8_t> SecondChannelFor(const std::string& leadPath)
{
    WaveFormat format = WaveFormat::Pcm(1, 16, 48000);
    CWaveFile lead;
    SourceFormat leadFormat;
    std::string message;
    if (lead.OpenRead(leadPath.c_str()) && ReadSourceFormat(lead, leadPath.c_str(), &leadFormat, &message) &&
        leadFormat.bytesPerSample <= 64) {
        format.formatTag = leadFormat.sampleFormat;
        format.bitsPerSample = leadFormat.bitsPerSample;
        format.sampleRate = leadFormat.sampleRate;
        format.blockAlign = leadFormat.bytesPerSample;
    }
    std::vector<uint8_t> samples(static_cast<size_t>(format.BlockAlign()) * 700);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return WaveBuilder().Fmt(format).Data(samples).Bytes();
}

// The block align of the merged file's fmt chunk; 0 where it cannot be read.
uint16_t PolyBlockAlignOf(const std::string& path)
{
    CWaveFile merged;
    SourceFormat format;
    std::string message;
    if (!merged.OpenRead(path.c_str()) || !ReadSourceFormat(merged, path.c_str(), &format, &message)) {
        return 0;
    }
    return format.blockAlign;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string src = fuzzsupport::FreshScratchFolder("src");
    const std::string out = fuzzsupport::FreshScratchFolder("out");
    const std::string lead = fuzzsupport::WriteScratchFile("src/take_1.wav", data, size);
    const std::vector<uint8_t> second = SecondChannelFor(lead);
    const std::string secondPath = fuzzsupport::WriteScratchFile("src/take_2.wav", second.data(), second.size());

    MergeRequest request;
    request.hasStem = true;
    request.stem = "take";
    request.srcFolder = src;
    request.outFolder = out;
    request.present = {true, true, false, false, false, false, false, false};
    // The layout comes from the input too, so every layout meets every kind of lead.
    request.layout = static_cast<int>(size % 3) + 1;
    fuzzsupport::SilentStatusLine line1;
    fuzzsupport::SilentStatusLine line2;
    fuzzsupport::SilentProgress progress;
    CancelFlag cancel{0};
    std::vector<std::string> reports;
    const JobOutcome outcome = RunMergeJob(
        request, &line1, &line2, &progress, &cancel, [](const std::string&) { return Answer::Ok; },
        [&](const std::string& text) { reports.push_back(text); });

    fuzzsupport::RequireToldOnce(outcome, reports);
    fuzzsupport::RequireUnchanged(lead, data, size);
    fuzzsupport::RequireUnchanged(secondPath, second.data(), second.size());
    const std::vector<std::string> names = fuzzsupport::EntriesOf(out);
    if (outcome.result == JobResult::Completed) {
        Require(names == std::vector<std::string>{"take.wav"}, "a completed merge leaves its file only");
        fuzzsupport::RequireClosedWave(out + "/take.wav");
        // The lead's chunks once, both channels' samples, the pad, the generated chunks and the
        // silence fill to whole blocks of whole frames, which is up to the least common multiple
        // of 2048 and the poly block align.
        const std::string merged = out + "/take.wav";
        const size_t fillUnit = std::lcm(size_t{2048}, size_t{std::max<uint16_t>(PolyBlockAlignOf(merged), 1)});
        Require(fuzzsupport::ReadWholeFile(merged).size() <= 3 * size + second.size() + 64 * 1024 + fillUnit,
                "a merged file is no larger than its sources allow");
    } else {
        Require(outcome.result == JobResult::Failed, "nobody cancelled or refused, so the merge completes or fails");
        Require(names.empty(), "a failed merge leaves nothing behind");
    }
    fuzzsupport::RemoveTree(src);
    fuzzsupport::RemoveTree(out);
    return 0;
}
