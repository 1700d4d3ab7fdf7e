// Recordings made by other tools: format, first samples, chunk places and foreign chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"
#include "tests/support/TempFolder.h"
#include "tests/wave/ForeignEntries.h"
#include "wave/WaveFile.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolder = TM_REAL_FIXTURES;

bool IsRf64Name(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("rf64") != std::string::npos;
}

// Every wave file below the folder, as paths relative to it, RF64 ones apart.
std::vector<std::string> Recordings(bool rf64)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kFolder)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && extension == ".wav" && IsRf64Name(entry.path().filename().string()) == rf64) {
            found.push_back(fs::relative(entry.path(), kFolder).string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string PathOf(const std::string& relative)
{
    return kFolder + "/" + relative;
}

class RealRecordings : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::is_directory(kFolder)) {
            GTEST_SKIP() << "no real recordings at " << kFolder;
        }
    }

    // A private copy to open: CWaveFile holds its files exclusively, also against other
    // processes, so tests running in parallel must not open the shared recordings themselves.
    std::string Local(const std::string& relative)
    {
        std::string name = relative;
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string copy = m_folder.File(name);
        EXPECT_TRUE(testsupport::CopyFileTo(PathOf(relative), copy)) << relative;
        return copy;
    }

    testsupport::TempFolder m_folder;
};

struct Facts {
    uint16_t channels;
    uint16_t bits;
    uint32_t rate;
    int64_t firstSample;
};

// What the recordings' notes say of the files that some libsndfile versions refuse: a
// 100-byte head whose data chunk claims 49.5 MB, and a piped stream whose sizes are all ones.
const std::map<std::string, Facts> kFactsOfDamagedFiles = {
    {"music-metadata/odd-list-type.wav", {2, 24, 44100, 80}},
    {"music-metadata/ffmpeg-missing-chunksize.wav", {2, 16, 44100, 78}},
};

TEST_F(RealRecordings, FormatAndFirstSamplesAgreeWithLibsndfile)
{
    const std::vector<std::string> files = Recordings(false);
    EXPECT_GE(files.size(), 30u) << "recordings missing from " << kFolder;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        CWaveFile file;
        ASSERT_EQ(file.OpenRead(Local(name).c_str()), 1);
        EXPECT_EQ(file.IsRiffWave(), 1);
        uint16_t channels = 0;
        uint16_t bits = 0;
        uint32_t rate = 0;
        ASSERT_EQ(file.ReadFormat(&channels, &bits, &rate), 1);

        const auto facts = kFactsOfDamagedFiles.find(name);
        if (facts != kFactsOfDamagedFiles.end()) {
            EXPECT_EQ(channels, facts->second.channels);
            EXPECT_EQ(bits, facts->second.bits);
            EXPECT_EQ(rate, facts->second.rate);
            ASSERT_EQ(file.SeekChunk(CK_DATA, 8), 1);
            EXPECT_EQ(file.Tell(), facts->second.firstSample);
        }
        testsupport::SndfileAudio audio;
        std::string error;
        if (!testsupport::ReadWithSndfile(PathOf(name), &audio, &error, 64)) {
            EXPECT_NE(facts, kFactsOfDamagedFiles.end()) << "libsndfile refuses it: " << error;
            continue;
        }
        EXPECT_EQ(channels, audio.channels);
        EXPECT_EQ(rate, static_cast<uint32_t>(audio.sampleRate));
        EXPECT_EQ(bits, audio.bitsPerSample);
        const std::vector<uint8_t> expected = audio.InterleavedBytes();
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(file.SeekChunk(CK_DATA, 8), 1);
        std::vector<uint8_t> samples(expected.size());
        ASSERT_EQ(file.Read(samples.data(), static_cast<uint32_t>(samples.size())), samples.size());
        EXPECT_EQ(samples, expected) << "the data chunk's first body byte is the first sample";
    }
}

// The RF64 recordings: one with real 32-bit sizes beside its ds64 chunk, one with 0xFFFFFFFF
// in both fields and the sizes in ds64 only. Both read through the ds64 chunk.
TEST_F(RealRecordings, Rf64FilesAreReadThroughTheirDs64Chunk)
{
    const std::map<std::string, uint64_t> dataSizes = {
        {"taglib/rf64.wav", 9600},
        {"wavefile/RF64-16bit-8kHz-stereo-reaper.wav", 309996},
    };
    const std::vector<std::string> files = Recordings(true);
    EXPECT_EQ(files.size(), 2u);
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        CWaveFile file;
        ASSERT_EQ(file.OpenRead(Local(name).c_str()), 1);
        EXPECT_EQ(file.IsRiffWave(), 0);
        EXPECT_EQ(file.IsRf64(), 1);
        EXPECT_EQ(file.GetForm(), WaveForm::Rf64);
        EXPECT_EQ(file.HasDs64(), 1);
        uint16_t channels = 0;
        uint16_t bits = 0;
        uint32_t rate = 0;
        ASSERT_EQ(file.ReadFormat(&channels, &bits, &rate), 1);
        ASSERT_EQ(dataSizes.count(name), 1u);
        EXPECT_EQ(file.GetChunkSize64(CK_DATA), dataSizes.at(name));
        EXPECT_EQ(file.GetSamplesEnd(), SamplesEnd::AtSize);

        testsupport::SndfileAudio audio;
        std::string error;
        ASSERT_TRUE(testsupport::ReadWithSndfile(PathOf(name), &audio, &error, 64)) << error;
        EXPECT_EQ(channels, audio.channels);
        EXPECT_EQ(rate, static_cast<uint32_t>(audio.sampleRate));
        EXPECT_EQ(bits, audio.bitsPerSample);
        const std::vector<uint8_t> expected = audio.InterleavedBytes();
        ASSERT_EQ(file.SeekChunk(CK_DATA, 8), 1);
        std::vector<uint8_t> samples(expected.size());
        ASSERT_EQ(file.Read(samples.data(), static_cast<uint32_t>(samples.size())), samples.size());
        EXPECT_EQ(samples, expected);
    }
}

// Chunks behind odd sizes with and without pad bytes, behind INFO lists and outside the
// RIFF size, at the offsets the recordings' notes give.
TEST_F(RealRecordings, ChunksAreFoundWhereTheToolsPutThem)
{
    const struct {
        const char* file;
        const char* id;
        int64_t position;
    } places[] = {
        {"atldotnet/broadcastwave_bext_iXML.wav", "iXML", 211064},
        {"atldotnet/broadcastwave_bext_iXML.wav", "iXTC", 213911},
        {"uttori-audio-wave/Waka SNARE ROLL PATTERN (43).WAV", "DISP", 14084},
        {"uttori-audio-wave/Waka SNARE ROLL PATTERN (43).WAV", "bext", 14146},
        {"uttori-audio-wave/Waka SNARE ROLL PATTERN (43).WAV", "cart", 14757},
        {"go-audio-wav/bwf.wav", "AFmd", 25078},
        {"go-audio-wav/bwf.wav", "ID3 ", 25638},
        {"go-audio-wav/listChunkInHeader.wav", "data", 12280},
        {"music-metadata/issue-161.wav", "_PMX", 2182046},
        {"wavinfo/protools/Test_ADM_ProTools.wav", "chna", 2185602},
        {"wavinfo/protools/Test_ADM_ProTools.wav", "dbmd", 2186174},
        {"libbw64/noise_24bit_uneven_data_chunk_size.wav", "chna", 84},
        {"wavrw/1khz_sine_48k_mono_region_marker-bext_metadata.wav", "bext", 21460},
        {"wavrw/1khz_sine_48k_mono_region_marker-bext_metadata.wav", "iXML", 13114},
        {"wavrw/1khz_sine_48k_mono_region_marker-bext_metadata.wav", "LIST", 2096},
        {"wavinfo/cue_chunks/izotoperx_cues_test.wav", "labl", 192140},
        {"wavinfo/zoom_H4n/STE-000.wav", "list", 971490},
        {"music-metadata/issue_75.wav", "bext", 88596},
        {"wavinfo/sound_grinder_pro/new_camera bumb 1.wav", "ID3 ", 138112},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(std::string(place.file) + " " + place.id);
        CWaveFile file;
        ASSERT_EQ(file.OpenRead(Local(place.file).c_str()), 1);
        ASSERT_EQ(file.FindChunk(place.id, 0), 1);
        EXPECT_EQ(file.Tell(), place.position);
    }
}

TEST_F(RealRecordings, ForeignChunksAreListedWithTheirPlaces)
{
    const struct {
        const char* file;
        std::vector<ForeignEntry> entries;
    } cases[] = {
        // Behind the samples without cue or labels there: dropped.
        {"wavinfo/protools/umid.wav", {{"JUNK", 92, 12}, {"minf", 16, 770}, {"elm1", 15574, 794}}},
        {"wavinfo/nuendo/wavinfo Test Project - Audio - LRC.wav", {{"JUNK", 28, 12}, {"Fake", 2, 858}}},
        // An INFO list ahead of the samples is carried whole; "PAD " is ours.
        {"go-audio-wav/listChunkInHeader.wav", {{"LIST", 72, 36}}},
        // Cue points behind the samples keep everything; notes and texts of the labels too.
        {"wavinfo/cue_chunks/izotoperx_cues_test.wav",
         {{"ltxt", 20, 192162}, {"note", 22, 192212}, {"ltxt", 20, 192242}, {"note", 156, 192292}}},
        {"wavinfo/zoom_H4n/STE-000.wav", {{"list", 52, 971490}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CWaveFile file;
        ASSERT_EQ(file.OpenRead(Local(c.file).c_str()), 1);
        const int count = file.ScanForeignChunks();
        const std::vector<ForeignEntry> entries = ForeignEntriesOf(file);
        EXPECT_EQ(count, static_cast<int>(entries.size()));
        EXPECT_EQ(entries, c.entries);
    }
}

}  // namespace
