// The merge job: checks and the overwrite question, then head, samples and tail of the poly file.
#include "monotopoly/MergeJob.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "job/ChunkCopy.h"
#include "job/DataChunkEnd.h"
#include "job/JobTexts.h"
#include "job/OutputFile.h"
#include "job/ProgressScale.h"
#include "job/SizeLimits.h"
#include "job/StemCheck.h"
#include "monotopoly/MergeChunks.h"
#include "monotopoly/MergeIxml.h"
#include "monotopoly/MergeSamples.h"
#include "monotopoly/MergeSources.h"
#include "platform/Find.h"
#include "platform/Folder.h"
#include "platform/Path.h"

namespace {

struct MergeResult {
    JobOutcome outcome;
    std::vector<std::string> warnings;
};

MergeResult Failed(const std::string& message)
{
    return {{JobResult::Failed, message}, {}};
}

// Frames of the merged file: the last block of a channel ends in a whole sample, zero-filled.
uint64_t FramesOf(const PolyFormat& format, uint64_t dataBytes)
{
    return (dataBytes + format.bytesPerSample - 1) / format.bytesPerSample;
}

// Bytes of the merged file as RIFF, so a merge a RIFF size cannot describe is written as RF64.
uint64_t PlannedFileSize(const LeadChunks& chunks, int layout, const PolyFormat& format, uint64_t dataBytes)
{
    const uint64_t samplesPerChannel = FramesOf(format, dataBytes);
    const uint64_t sampleBytes = samplesPerChannel * format.bytesPerSample * format.channels;
    return FirstSampleAt(HeadBytes(chunks, layout), layout) + sampleBytes + BlockFillFor(sampleBytes) +
           TailBytes(chunks, layout);
}

// Where the poly file goes: name in the output folder open on folder, path for messages.
struct PolyTarget {
    int folder;
    const char* name;
    const char* path;
    bool sync;
};

// Writes the poly file from an open, checked set. An old file under its name gives way only to
// the complete new one.
MergeResult WritePolyFile(MonoSet& set, const PolyTarget& target, int layout, const char* srcFolder, const char* stem,
                          IStatusLine* statusLine2, IProgressBar* progress, CancelFlag* cancel)
{
    const char* outPath = target.path;
    const SourceFormat& lead = set.LeadFormat();
    PolyFormat format;
    format.formatTag = lead.isFloat ? kFormatFloat : kFormatPcm;
    format.channels = set.channelCount;
    format.sampleRate = lead.sampleRate;
    format.bitsPerSample = lead.bitsPerSample;
    format.bytesPerSample = lead.bytesPerSample;
    const uint64_t dataBytes = set.DataBytes();

    LeadChunks chunks;
    FindLeadChunks(set.Lead(), &chunks, cancel);
    if (cancel->load(std::memory_order_relaxed) != 0) {
        return {{JobResult::Cancelled, ""}, {}};
    }
    if (layout == 1) {
        chunks.ixmlText = MergedIxmlText(set, chunks.ixml);
    }
    // Up to what a RIFF size can describe the file is RIFF; past it, RF64 with the same layout.
    const WaveForm form = PlannedFileSize(chunks, layout, format, dataBytes) > kLargestRiffFileSize ? WaveForm::Rf64
                                                                                                    : WaveForm::Riff;
    CWaveFile out;
    COutputFile output;  // after out: removes its temporary file while out still exists
    std::string message;
    if (!output.Create(target.folder, target.name, outPath, &out, target.sync, &message)) {
        return Failed(message);
    }
    auto cancelled = [&]() -> MergeResult {
        output.Abandon();
        statusLine2->SetText(FinishStatus(stem).c_str());
        return {{JobResult::Cancelled, ""}, {}};
    };
    // A copy of the lead's chunks stops short when the user cancels between two chunks.
    auto abandon = [&]() {
        if (cancel->load(std::memory_order_relaxed) != 0) {
            return cancelled();
        }
        const int errorCode = out.ErrorCode();
        output.Abandon();
        return Failed(WriteFailureMessage(outPath, errorCode));
    };

    uint8_t buffer[kBlockSize];
    if (!WriteHeadChunks(set.Lead(), chunks, layout, format, form, out, buffer, cancel) ||
        !WritePadChunk(out, layout)) {
        return abandon();
    }
    progress->SetRange(0, ProgressScale(dataBytes).Of(dataBytes));
    const int64_t dataPosition = out.Tell();
    if (!out.WriteChunkHeader(CK_DATA, form == WaveForm::Riff ? 0 : kSizeInDs64)) {
        return abandon();
    }
    std::array<SampleSource, 8> sources;
    for (int index = 0; index < 8; ++index) {
        if (set.present[index]) {
            sources[index] = {&set.files[index], set.formats[index].dataStart, set.formats[index].dataBytes};
        }
    }
    int failedChannel = 0;
    switch (InterleaveSamples(sources, format.channels, format.bytesPerSample, lead.silence, dataBytes, out, progress,
                              cancel, &failedChannel)) {
    case SampleRun::Done:
        break;
    case SampleRun::Cancelled:
        return cancelled();
    case SampleRun::WriteFailed:
        return abandon();
    case SampleRun::ReadFailed: {
        output.Abandon();
        return Failed(FileMessage(set.paths[failedChannel].data(), merge_text::kChannelUnreadable));
    }
    }
    if (!FinishDataChunk(out, dataPosition, lead.silence, form, FramesOf(format, dataBytes)) ||
        !WriteTailChunks(set.Lead(), chunks, layout, out, buffer, cancel) || !RewriteBextHistory(out, format) ||
        out.HasWriteError()) {
        return abandon();
    }
    // The final flush happens in the commit's Close; a full disk may show only there.
    if (!output.Commit(&message)) {
        return Failed(message);
    }
    statusLine2->SetText(FinishStatus(stem).c_str());
    std::vector<std::string> warnings = LengthWarnings(set);
    const std::vector<std::string> beyond = ChannelFilesBeyondEight(srcFolder, stem);
    if (!beyond.empty()) {
        warnings.push_back(FileMessage(outPath, merge_text::ChannelsNotMerged(beyond)));
    }
    return {{JobResult::Completed, ""}, warnings};
}

MergeResult Merge(const MergeRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2,
                  IProgressBar* progress, CancelFlag* cancel, const QuestionCallback& ask)
{
    if (!request.hasStem || request.stem.empty()) {
        return Failed(merge_text::kNoStem);
    }
    const char* stem = request.stem.c_str();
    statusLine1->SetText(kMonoToPolyStatus);
    statusLine2->SetText(stem);

    // A stem of "..", or one holding "/", would put the poly file outside the output folder.
    if (!IsPlainStem(request.stem)) {
        return Failed(
            FileMessage((request.outFolder + "/" + request.stem + ".wav").c_str(), BadStemReason(request.stem)));
    }

    char name[platform::kMaxPath + 1];
    char outPath[platform::kMaxPath + 1];
    const int nameLength = std::snprintf(name, sizeof name, "%s.wav", stem);
    if (nameLength < 0 || static_cast<size_t>(nameLength) >= sizeof name ||
        !platform::JoinPath(outPath, request.outFolder.c_str(), name)) {
        return Failed(PathTooLongMessage(request.outFolder + "/" + request.stem + ".wav"));
    }
    // The file is created, renamed and removed through this descriptor.
    platform::FolderDescriptor folder(platform::OpenFolder(request.outFolder.c_str()));
    if (!folder.IsOpen()) {
        return Failed(FileMessage(outPath, file_text::CreateFailed(errno)));
    }
    // A job that is writing this file holds its temporary file; a killed run's leftovers go.
    if (!COutputFile::RemoveLeftovers(folder.Get(), name)) {
        return Failed(FileMessage(outPath, file_text::kAnotherJobWrites));
    }
    if (platform::PathExists(outPath)) {
        if (ask(OverwriteQuestion(outPath)) != Answer::Ok) {
            return {{JobResult::Refused, ""}, {}};
        }
    }

    MonoSet set;
    std::string message;
    if (!OpenMonoSet(request, outPath, &set, &message)) {
        return Failed(message);
    }
    // Any radio other than the first two means "VD-BWF 3".
    const int layout = request.layout == 1 || request.layout == 2 ? request.layout : 3;
    return WritePolyFile(set, {folder.Get(), name, outPath, request.sync}, layout, request.srcFolder.c_str(), stem,
                         statusLine2, progress, cancel);
}

}  // namespace

JobOutcome RunMergeJob(const MergeRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2,
                       IProgressBar* progress, CancelFlag* cancel, const QuestionCallback& ask,
                       const ReportCallback& report)
{
    // Every file is closed by the time the user reads a message.
    const MergeResult result = Merge(request, statusLine1, statusLine2, progress, cancel, ask);
    if (result.outcome.result == JobResult::Failed) {
        report(result.outcome.message);
    }
    for (const std::string& warning : result.warnings) {
        report(warning);
    }
    return result.outcome;
}
