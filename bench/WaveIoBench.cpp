// Times 2048-byte block writes and reads through CWaveFile against cat moving the same bytes.
//
//   wave_io_bench [FOLDER] [MIB] [RUNS]     (defaults: $TMPDIR or /tmp, 1024, 5)
//
// Both sides run on a warm page cache: the source file is read once before timing, and
// no timed run waits for the disk, so the figures compare the layers' own cost. Writing
// is timed against "cat src > dst", reading against "cat src > /dev/null"; each figure is
// the median of RUNS, the runs of both sides interleaved. Exit status 1 when reading
// through CWaveFile takes more than 1.5 times as long as cat. GNU cat copies file to file
// with copy_file_range, inside the kernel, so the write ratio starts from a copy we lack.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "wave/WaveFile.h"

namespace {

constexpr uint32_t kBlockSize = 2048;
constexpr double kReadBudget = 1.5;

double Seconds(const std::function<bool()>& work, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    *ok = work() && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool WriteThroughWaveFile(const std::string& path, uint64_t bytes)
{
    std::vector<uint8_t> block(kBlockSize);
    for (uint32_t k = 0; k < kBlockSize; ++k) {
        block[k] = static_cast<uint8_t>(k * 31 + 7);
    }
    CWaveFile file;
    if (!file.CreateNew(path.c_str())) {
        return false;
    }
    for (uint64_t done = 0; done < bytes; done += kBlockSize) {
        if (file.Write(block.data(), kBlockSize) != kBlockSize) {
            return false;
        }
    }
    file.Close();
    return !file.HasWriteError();
}

bool ReadThroughWaveFile(const std::string& path, uint64_t bytes)
{
    std::vector<uint8_t> block(kBlockSize);
    CWaveFile file;
    if (!file.OpenRead(path.c_str())) {
        return false;
    }
    uint64_t total = 0;
    uint32_t got;
    while ((got = file.Read(block.data(), kBlockSize)) > 0) {
        total += got;
    }
    return total == bytes;
}

bool Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

}  // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = argc > 1 ? argv[1] : (tmp != nullptr ? tmp : "/tmp");
    const uint64_t mebibytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    if (mebibytes == 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [FOLDER] [MIB] [RUNS]\n", argv[0]);
        return 2;
    }
    const uint64_t bytes = mebibytes << 20;
    const std::filesystem::path folder = std::filesystem::path(base) / ("wave-io-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "source.wav").string();
    const std::string target = (folder / "target.wav").string();

    bool ok = WriteThroughWaveFile(source, bytes) && Shell("cat " + Quoted(source) + " > /dev/null");
    std::vector<double> waveWrite, catWrite, waveRead, catRead;
    // Each write starts with no dirty pages waiting, so writeback of the run before does
    // not throttle it; the sync itself is not timed.
    for (int run = 0; run < runs && ok; ++run) {
        std::filesystem::remove(target);
        sync();
        waveWrite.push_back(Seconds([&] { return WriteThroughWaveFile(target, bytes); }, &ok));
        std::filesystem::remove(target);
        sync();
        catWrite.push_back(Seconds([&] { return Shell("cat " + Quoted(source) + " > " + Quoted(target)); }, &ok));
        waveRead.push_back(Seconds([&] { return ReadThroughWaveFile(source, bytes); }, &ok));
        catRead.push_back(Seconds([&] { return Shell("cat " + Quoted(source) + " > /dev/null"); }, &ok));
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed (space in %s?)\n", base.c_str());
        return 2;
    }

    const double writeRatio = Median(waveWrite) / Median(catWrite);
    const double readRatio = Median(waveRead) / Median(catRead);
    const double mib = static_cast<double>(mebibytes);
    std::printf("%llu MiB, %d runs, medians, 2048-byte blocks through CWaveFile\n",
                static_cast<unsigned long long>(mebibytes), runs);
    std::printf("write: CWaveFile %.3f s (%.0f MiB/s), cat %.3f s (%.0f MiB/s), ratio %.2f\n", Median(waveWrite),
                mib / Median(waveWrite), Median(catWrite), mib / Median(catWrite), writeRatio);
    std::printf("read:  CWaveFile %.3f s (%.0f MiB/s), cat %.3f s (%.0f MiB/s), ratio %.2f (budget %.1f)\n",
                Median(waveRead), mib / Median(waveRead), Median(catRead), mib / Median(catRead), readRatio,
                kReadBudget);
    return readRatio <= kReadBudget ? 0 : 1;
}
