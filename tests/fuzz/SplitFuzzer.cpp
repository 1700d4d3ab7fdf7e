// Fuzz target: the split job on one source of any bytes, every channel, into a fresh folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "polytomono/SplitJob.h"
#include "tests/fuzz/FuzzJob.h"
#include "tests/fuzz/FuzzScratch.h"
#include "job/SourceFormat.h"
#include "wave/WaveFile.h"

using fuzzsupport::Require;

namespace {

struct Splittable {
    int channels = 0;  // those a row mask can select; 0 when the source is refused
    uint32_t monoBlockAlign = 0;
};

Splittable SplittableOf(const std::string& path)
{
    CWaveFile file;
    SourceFormat format;
    std::string message;
    if (!file.OpenRead(path.c_str()) || !ReadSourceFormat(file, path.c_str(), &format, &message)) {
        return {};
    }
    return {format.channels < 16 ? format.channels : 16, format.bytesPerSample};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source = fuzzsupport::WriteScratchFile("take.wav", data, size);
    const std::string out = fuzzsupport::FreshScratchFolder("out");
    const Splittable splittable = SplittableOf(source);
    const int channels = splittable.channels;

    SplitRequest request;
    request.rows.push_back({"take.wav", source, 0xFFFF});
    request.outFolder = out;
    fuzzsupport::SilentStatusLine line1;
    fuzzsupport::SilentStatusLine line2;
    fuzzsupport::SilentProgress progress;
    CancelFlag cancel{0};
    std::vector<std::string> reports;
    const JobOutcome outcome = RunSplitJob(
        request, &line1, &line2, &progress, &cancel, [](const std::string&) { return Answer::Ok; },
        [&](const std::string& text) { reports.push_back(text); });

    fuzzsupport::RequireToldOnce(outcome, reports);
    Require(outcome.result == JobResult::Completed || outcome.result == JobResult::Failed,
            "nobody cancelled or refused, so the job completes or fails");
    fuzzsupport::RequireUnchanged(source, data, size);

    // What is left are the mono files completed before any failure, channel 1 on, each closed.
    const std::vector<std::string> names = fuzzsupport::EntriesOf(out + "/take");
    Require(names.size() <= static_cast<size_t>(channels), "no more mono files than channels");
    std::vector<std::string> expected;
    for (size_t n = 1; n <= names.size(); ++n) {
        expected.push_back("take_" + std::to_string(n) + ".wav");
    }
    std::sort(expected.begin(), expected.end());
    Require(names == expected, "the mono files left are channels 1 to k, nothing else");
    // A mono file adds the pad chunk, the silence fill to whole blocks of whole frames and at
    // most a pad byte per chunk.
    const size_t fillUnit = std::lcm(size_t{2048}, size_t{std::max<uint32_t>(splittable.monoBlockAlign, 1)});
    const size_t largest = size + 32768 + fillUnit + size / 8 + 16;
    for (const std::string& name : names) {
        fuzzsupport::RequireClosedWave(out + "/take/" + name);
        Require(fuzzsupport::ReadWholeFile(out + "/take/" + name).size() <= largest,
                "a mono file is no larger than its source allows", name);
    }
    if (outcome.result == JobResult::Completed) {
        Require(names.size() == static_cast<size_t>(channels), "a completed split wrote every channel");
    }
    fuzzsupport::RemoveTree(out);
    return 0;
}
