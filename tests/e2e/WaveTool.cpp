// e2e_wave_tool: writes the end-to-end run's poly recording and checks what the application wrote.
//   e2e_wave_tool make-poly PATH CHANNELS FRAMES
//   e2e_wave_tool same-channel SOURCE CHANNEL TARGET CHANNEL     (channels from 1)
// same-channel holds when the target channel begins with every sample of the source channel and
// holds only zeros after them (the jobs fill the samples up to whole blocks).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/SndfileReader.h"
#include "tests/support/WaveBuilder.h"

namespace {

using testsupport::SndfileAudio;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "e2e_wave_tool: %s\n", message.c_str());
    return 1;
}

int MakePoly(const std::string& path, int channels, int frames)
{
    testsupport::WaveBuilder wave;
    wave.Fmt(testsupport::WaveFormat::Pcm(static_cast<uint16_t>(channels), 24, 48000))
        .Chunk("bext", std::vector<uint8_t>(602))
        .DataFrames(static_cast<uint32_t>(frames));
    return wave.WriteTo(path) ? 0 : Fail("cannot write " + path);
}

int SameChannel(const std::string& sourcePath, int sourceChannel, const std::string& targetPath, int targetChannel)
{
    SndfileAudio source, target;
    std::string error;
    if (!testsupport::ReadWithSndfile(sourcePath, &source, &error)) return Fail(sourcePath + ": " + error);
    if (!testsupport::ReadWithSndfile(targetPath, &target, &error)) return Fail(targetPath + ": " + error);
    if (sourceChannel < 1 || sourceChannel > source.channels) return Fail(sourcePath + ": no such channel");
    if (targetChannel < 1 || targetChannel > target.channels) return Fail(targetPath + ": no such channel");
    if (source.bytesPerSample != target.bytesPerSample || source.sampleRate != target.sampleRate) {
        return Fail(targetPath + ": another sample format than " + sourcePath);
    }
    const std::vector<uint8_t>& expected = source.channelBytes[sourceChannel - 1];
    const std::vector<uint8_t>& found = target.channelBytes[targetChannel - 1];
    if (found.size() < expected.size()) return Fail(targetPath + ": fewer samples than " + sourcePath);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const uint8_t wanted = i < expected.size() ? expected[i] : 0;
        if (found[i] != wanted) {
            return Fail(targetPath + " channel " + std::to_string(targetChannel) + ": byte " + std::to_string(i) +
                        " differs from " + sourcePath + " channel " + std::to_string(sourceChannel));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "make-poly") {
        return MakePoly(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
    }
    if (args.size() == 5 && args[0] == "same-channel") {
        return SameChannel(args[1], std::atoi(args[2].c_str()), args[3], std::atoi(args[4].c_str()));
    }
    std::fprintf(stderr, "usage: e2e_wave_tool make-poly PATH CHANNELS FRAMES\n"
                         "       e2e_wave_tool same-channel SOURCE CHANNEL TARGET CHANNEL\n");
    return 2;
}
