// libsndfile, an independent reader, reads every mono file the split job writes, built and real.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace {

using splittest::SplitHarness;
using testsupport::PrintTo;
using testsupport::ReadWithSndfile;
using testsupport::SndfileAudio;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Each mono file of stem reads back as one channel whose first frames are the source's channel.
void ExpectMonoFilesMatch(const SplitHarness& h, const std::string& stem, const SndfileAudio& source)
{
    // The callers split with mask 0xFFFF, which has 16 bits, so a wider source is compared on its
    // first 16 channels only.
    const int channels = std::min(source.channels, 16);
    for (int channel = 0; channel < channels; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel + 1));
        SndfileAudio mono;
        std::string error;
        // A failed ASSERT returns from this helper only, so the calling test goes on, for instance
        // with the next recording.
        ASSERT_TRUE(ReadWithSndfile(h.MonoPath(stem, channel + 1), &mono, &error)) << error;
        EXPECT_EQ(mono.channels, 1);
        EXPECT_EQ(mono.sampleRate, source.sampleRate);
        // A mono file that fits in 4 GiB is RIFF, also when its source is RF64.
        const int sourceMajor = source.format & SF_FORMAT_TYPEMASK;
        // The container is otherwise expected to stay the same: a source that libsndfile reports
        // as extensible must give extensible mono files, and only RF64 turns into WAV.
        const int major = sourceMajor == SF_FORMAT_RF64 ? SF_FORMAT_WAV : sourceMajor;
        EXPECT_EQ(mono.format, major | (source.format & SF_FORMAT_SUBMASK));
        // At least, not equal: the job fills the samples up with zeros, so a mono file can hold
        // more frames than its source.
        ASSERT_GE(mono.frames, source.frames);
        const std::vector<uint8_t>& expected = source.channelBytes[channel];
        const std::vector<uint8_t>& got = mono.channelBytes[0];
        // std::equal below takes no end for got, so a shorter result has to stop here before it is
        // read past its end.
        ASSERT_GE(got.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin())) << "samples differ";
    }
}

struct FormatCase {
    const char* name;
    WaveFormat format;
};

class SndfileReadsMonoFiles : public testing::TestWithParam<FormatCase> {};

// The iXML chunk has 3 bytes, an odd size, so the chunk walk has to cope with a pad byte after the
// samples. Mask 0xFFFF also names channels the source lacks; the job must still complete.
TEST_P(SndfileReadsMonoFiles, SamplesEqualTheSourceChannel)
{
    const FormatCase& c = GetParam();
    SplitHarness h;
    WaveBuilder wave;
    wave.Chunk("bext", std::vector<uint8_t>(858, 0)).Fmt(c.format).DataFrames(1500).Chunk("iXML", {'<', '/', '>'});
    const std::string path = h.Source("take.wav", wave);
    SndfileAudio source;
    std::string error;
    // Reading the source first shows that libsndfile accepts the built file, so a later failure
    // points at the split and not at the builder.
    ASSERT_TRUE(ReadWithSndfile(path, &source, &error)) << error;
    ASSERT_EQ(h.Split(path, 0xFFFF).result, JobResult::Completed);
    ExpectMonoFilesMatch(h, "take", source);
}

INSTANTIATE_TEST_SUITE_P(Formats, SndfileReadsMonoFiles,
                         testing::Values(FormatCase{"Pcm16", WaveFormat::Pcm(3, 16, 48000)},
                                         FormatCase{"Pcm24", WaveFormat::Pcm(3, 24, 44100)},
                                         FormatCase{"Float32", WaveFormat::Float(3, 96000)},
                                         FormatCase{"Extensible24", WaveFormat::Extensible(6, 24, 48000)},
                                         FormatCase{"ExtensibleFloat",
                                                    WaveFormat::Extensible(2, 32, 48000, testsupport::kTagFloat)}),
                         [](const testing::TestParamInfo<FormatCase>& test) { return std::string(test.param.name); });

// Cuts at the last dot, so "a.b.wav" gives "a.b". The result must equal the folder and file stem
// the job uses, because MonoPath is built from it.
std::string StemOf(const std::string& fileName)
{
    const std::size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// Recordings whose data size cannot be taken as it stands (see SOURCES.md there): one whose data
// chunk claims more bytes than the file holds, one piped stream whose sizes are all ones.
const std::map<std::string, std::string> kWarnedRecordings = {
    {"odd-list-type.wav", "shorter than its header says"},
    {"ffmpeg-missing-chunksize.wav", "taken to run to the end of the file"},
};

// RIFF, RF64 (with real 32-bit sizes, and with 0xFFFFFFFF and the sizes in ds64 only) alike.
TEST(SplitRealRecordings, EveryRecordingSplitsAndReadsBack)
{
    namespace fs = std::filesystem;
    // A missing folder skips the test, but a folder without any recording fails it at the
    // ASSERT_FALSE below.
    if (!fs::is_directory(TM_REAL_FIXTURES)) {
        GTEST_SKIP() << "no real recordings at " << TM_REAL_FIXTURES;
    }
    std::vector<fs::path> recordings;
    for (const auto& entry : fs::recursive_directory_iterator(TM_REAL_FIXTURES)) {
        const std::string extension = entry.path().extension().string();
        // The comparison is case sensitive and knows these two spellings; a file ending in ".Wav"
        // is passed over.
        if (entry.is_regular_file() && (extension == ".wav" || extension == ".WAV")) {
            recordings.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order; sorting keeps the order of runs and failures the
    // same everywhere.
    std::sort(recordings.begin(), recordings.end());
    ASSERT_FALSE(recordings.empty());
    for (const fs::path& recording : recordings) {
        const std::string name = recording.filename().string();
        SCOPED_TRACE(recording.string());
        // A new harness for each recording, so that reports do not pile up across files and equal
        // file names from different subfolders do not meet in one output folder.
        SplitHarness h;
        const std::string path = h.temp.File("src/" + name);
        ASSERT_TRUE(testsupport::CopyFileTo(recording.string(), path));
        const JobOutcome outcome = h.Split(path, 0xFFFF);
        ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
        // Looked up by bare file name, so a recording of the same name in any subfolder is
        // expected to warn as well.
        const auto warned = kWarnedRecordings.find(name);
        if (warned != kWarnedRecordings.end()) {
            ASSERT_EQ(h.reports.size(), 1u);
            EXPECT_NE(h.reports[0].find(warned->second), std::string::npos) << h.reports[0];
        } else {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty vector.
            EXPECT_TRUE(h.reports.empty()) << h.reports.front();
        }

        SndfileAudio source;
        std::string error;
        // A recording libsndfile cannot read has already passed the checks on result and reports;
        // only the comparison of samples is left out.
        if (!ReadWithSndfile(path, &source, &error)) {
            std::printf("[ info     ] libsndfile does not read %s (%s); split only\n", name.c_str(), error.c_str());
            continue;
        }
        ExpectMonoFilesMatch(h, StemOf(name), source);
    }
}

}  // namespace
