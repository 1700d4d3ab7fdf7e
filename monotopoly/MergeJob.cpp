// The merge job: checks and the overwrite question, then head, samples and tail of the poly file.
#include "monotopoly/MergeJob.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <list>
#include <vector>

#include "job/ChunkCopy.h"
#include "job/DataChunkEnd.h"
#include "job/JobTexts.h"
#include "job/Md5Chunk.h"
#include "job/OutputFile.h"
#include "job/ProgressScale.h"
#include "job/SetLock.h"
#include "job/SizeLimits.h"
#include "job/SourceFormat.h"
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

uint32_t BlockAlignOf(const PolyFormat& format)
{
    return uint32_t{format.bytesPerSample} * format.channels;
}

// Bytes of the merged file as RIFF, so a merge a RIFF size cannot describe is written as RF64.
uint64_t PlannedFileSize(const LeadChunks& chunks, int layout, const PolyFormat& format, uint64_t dataBytes)
{
    const uint64_t samplesPerChannel = FramesOf(format, dataBytes);
    const uint64_t sampleBytes = samplesPerChannel * format.bytesPerSample * format.channels;
    return FirstSampleAt(HeadBytes(chunks, layout), layout) + sampleBytes +
           BlockFillFor(sampleBytes, BlockAlignOf(format)) + TailBytes(chunks, layout);
}

// One run of the merge: the request, the sinks, and what the checks find before the poly file is written.
class CMergeJob {
public:
    CMergeJob(const MergeRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2, IProgressBar* progress,
              CancelFlag* cancel, const QuestionCallback& ask)
        : m_request(request),
          m_stem(request.stem.c_str()),
          m_statusLine1(statusLine1),
          m_statusLine2(statusLine2),
          m_progress(progress),
          m_cancel(cancel),
          m_ask(ask)
    {
    }

    // The run's outcome; the notes it made on its way (leftovers it had to leave) come first
    // among its warnings.
    MergeResult Run()
    {
        MergeResult result = RunChecks();
        result.warnings.insert(result.warnings.begin(), m_notes.begin(), m_notes.end());
        return result;
    }

private:
    MergeResult RunChecks()
    {
        if (!m_request.hasStem || m_request.stem.empty()) {
            return Failed(merge_text::kNoStem);
        }
        m_statusLine1->SetText(kMonoToPolyStatus);
        m_statusLine2->SetText(m_stem);

        // A stem of "..", or one holding "/", would put the poly file outside the output folder.
        if (!IsPlainStem(m_request.stem)) {
            return Failed(FileMessage((m_request.outFolder + "/" + m_request.stem + ".wav").c_str(),
                                      BadStemReason(m_request.stem)));
        }

        const int nameLength = std::snprintf(m_name, sizeof m_name, "%s.wav", m_stem);
        if (nameLength < 0 || static_cast<size_t>(nameLength) >= sizeof m_name ||
            !platform::JoinPath(m_outPath, m_request.outFolder.c_str(), m_name)) {
            return Failed(PathTooLongMessage(m_request.outFolder + "/" + m_request.stem + ".wav"));
        }
        // The file is created, renamed and removed through this descriptor.
        m_folder.Reset(platform::OpenFolder(m_request.outFolder.c_str()));
        if (!m_folder.IsOpen()) {
            return Failed(FileMessage(m_outPath, file_text::CreateFailed(errno)));
        }
        // A job that is writing this file holds its claim on it; a killed run's leftovers go.
        std::vector<std::string> skipped;
        if (!COutputFile::RemoveLeftovers(m_folder.Get(), m_name, &skipped)) {
            return Failed(FileMessage(m_outPath, file_text::kAnotherJobWrites));
        }
        if (!skipped.empty()) {
            m_notes.push_back(FileMessage(m_outPath, file_text::LeftoverSkipped(skipped)));
        }
        // The question names the file as it stands on disk: the file system answers for the
        // exact name, and one that folds case for the file it holds in another spelling.
        std::string onDisk;
        if (platform::EntryOnDiskAt(m_folder.Get(), m_name, &onDisk) != platform::EntryKind::None) {
            char diskPath[platform::kMaxPath + 1];
            platform::JoinPath(diskPath, m_request.outFolder.c_str(), onDisk.c_str());
            if (m_ask(OverwriteQuestion(diskPath)) != Answer::Ok) {
                return {{JobResult::Refused, ""}, {}};
            }
        }

        // The set is read under a shared lock for the whole run: a split that would replace it
        // meanwhile is refused, and one that is replacing it now refuses this merge.
        std::string message;
        if (!LockMonoSet(&message) || !OpenMonoSet(m_request, m_outPath, &m_set, &message)) {
            return Failed(message);
        }
        // Any radio other than the first two means "VD-BWF 3".
        m_layout = m_request.layout == 1 || m_request.layout == 2 ? m_request.layout : 3;
        return WritePolyFile();
    }

    int LockMonoSet(std::string* message)
    {
        for (const std::string& folder : SetFolders()) {
            platform::FolderDescriptor& held = m_setFolders.emplace_back(platform::OpenFolder(folder.c_str()));
            if (!held.IsOpen()) {
                *message = FolderOpenFailureMessage(folder.c_str(), errno);
                return 0;
            }
            const std::string refused = LockSet(held.Get(), platform::LockMode::Shared);
            if (!refused.empty()) {
                *message = FileMessage(folder.c_str(), refused);
                return 0;
            }
        }
        return 1;
    }

    // The folders that hold the set's files: the source folder, or each folder of a listed set.
    std::vector<std::string> SetFolders() const
    {
        if (m_request.channels.empty()) {
            return {m_request.srcFolder};
        }
        std::vector<std::string> folders;
        for (const MergeChannel& channel : m_request.channels) {
            const std::string folder = platform::FolderOf(channel.path);
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                folders.push_back(folder);
            }
        }
        return folders;
    }

    // Writes the poly file from the open, checked set. An old file under its name gives way only
    // to the complete new one.
    MergeResult WritePolyFile()
    {
        const SourceFormat& lead = m_set.LeadFormat();
        // The lead's coding in a plain fmt chunk: an EXTENSIBLE lead's sub-format as the tag.
        m_format.formatTag = lead.sampleFormat;
        m_format.channels = m_set.channelCount;
        m_format.sampleRate = lead.sampleRate;
        m_format.bitsPerSample = lead.bitsPerSample;
        m_format.bytesPerSample = lead.bytesPerSample;
        const uint64_t dataBytes = m_set.DataBytes();

        FindLeadChunks(m_set.Lead(), &m_chunks, m_cancel, m_request.keepAllChunks);
        if (m_cancel->load(std::memory_order_relaxed) != 0) {
            return Cancelled();
        }
        m_chunks.generatedTracks = m_format.channels;
        if (m_layout == 1) {
            m_chunks.ixmlText = MergedIxmlText(m_set, m_chunks.ixml, m_name);
        }
        // Up to what a RIFF size can describe the file is RIFF; past it, RF64 with the same layout.
        m_form = PlannedFileSize(m_chunks, m_layout, m_format, dataBytes) > kLargestRiffFileSize ? WaveForm::Rf64
                                                                                                 : WaveForm::Riff;
        std::string message;
        if (!m_output.Create(m_folder.Get(), m_name, m_outPath, &m_out, m_request.sync, &message)) {
            return Failed(message);
        }
        uint8_t buffer[kBlockSize];
        if (!WriteHeadChunks(m_set.Lead(), m_chunks, m_layout, m_format, m_form, m_out, buffer, m_cancel) ||
            !WritePadChunk(m_out, m_layout)) {
            return Abandon();
        }
        m_progress->SetRange(0, ProgressScale(dataBytes).Of(dataBytes));
        const int64_t dataPosition = m_out.Tell();
        if (!m_out.WriteChunkHeader(CK_DATA, m_form == WaveForm::Riff ? 0 : kSizeInDs64)) {
            return Abandon();
        }
        SampleFailure failure;
        switch (InterleaveSamples(Plan(), m_out, m_progress, m_cancel, &failure)) {
        case SampleRun::Done:
            break;
        case SampleRun::Cancelled:
            return Cancelled();
        case SampleRun::WriteFailed:
            return Abandon();
        case SampleRun::ReadFailed: {
            m_output.Abandon();
            return Failed(ReadFailureMessage(m_set.paths[failure.channel].data(), failure.offset));
        }
        }
        if (!FinishDataChunk(m_out, dataPosition, lead.silence, m_form, BlockAlignOf(m_format))) {
            return Abandon();
        }
        const int64_t dataEnd = m_out.Tell();
        if (!WriteTailChunks(m_set.Lead(), m_chunks, m_layout, m_out, buffer, m_cancel) ||
            // A checksum copied from the lead describes its audio, not the merged file's.
            (m_chunks.md5Written >= 0 && !RewriteMd5Chunk(m_out, m_chunks.md5Written, dataPosition + 8, dataEnd)) ||
            !RewriteBextHistory(m_out, m_format) || m_out.HasWriteError() || UnreadFile() >= 0) {
            return Abandon();
        }
        // The final flush happens in the commit's Close; a full disk may show only there.
        if (!m_output.Commit(&message)) {
            return Failed(message);
        }
        m_statusLine2->SetText(FinishStatus(m_stem).c_str());
        std::vector<std::string> warnings = LengthWarnings(m_set);
        // A set named file by file holds what it names; one found by the present flags may hold more.
        const std::vector<std::string> beyond = m_request.channels.empty()
                                                    ? ChannelFilesBeyondEight(m_request.srcFolder.c_str(), m_stem)
                                                    : std::vector<std::string>();
        if (!beyond.empty()) {
            warnings.push_back(FileMessage(m_outPath, merge_text::ChannelsNotMerged(beyond)));
        }
        if (!m_chunks.notCarried.empty()) {
            warnings.push_back(FileMessage(m_set.LeadPath(), merge_text::ChunksNotCarried(m_chunks.notCarried)));
        }
        return {{JobResult::Completed, ""}, warnings};
    }

    // Every channel's samples as the sample loop reads them: a channel without a file is silent.
    SamplePlan Plan()
    {
        SamplePlan plan;
        plan.sources.resize(m_set.channelCount);
        for (int index = 0; index < m_set.channelCount; ++index) {
            if (m_set.present[index]) {
                plan.sources[index] = {&m_set.files[index], m_set.formats[index].dataStart,
                                       m_set.formats[index].dataBytes};
            }
        }
        plan.channels = m_format.channels;
        plan.bytesPerSample = m_format.bytesPerSample;
        plan.silence = m_set.LeadFormat().silence;
        plan.dataBytes = m_set.DataBytes();
        return plan;
    }

    MergeResult Cancelled()
    {
        m_output.Abandon();
        m_statusLine2->SetText(FinishStatus(m_stem).c_str());
        return {{JobResult::Cancelled, ""}, {}};
    }

    // A copy of the lead's chunks stops short when the user cancels between two chunks.
    MergeResult Abandon()
    {
        if (m_cancel->load(std::memory_order_relaxed) != 0) {
            return Cancelled();
        }
        const int unread = UnreadFile();
        if (unread >= 0) {
            m_output.Abandon();
            return Failed(ReadErrorMessage(m_set.files[unread], m_set.paths[unread].data()));
        }
        const int errorCode = m_out.ErrorCode();
        m_output.Abandon();
        return Failed(WriteFailureMessage(m_outPath, errorCode));
    }

    // The first channel file whose read failed (the lead's chunks, an iXML, a walk); -1 when none.
    int UnreadFile() const
    {
        for (int index = 0; index < m_set.channelCount; ++index) {
            if (m_set.present[index] && m_set.files[index].HasReadError()) {
                return index;
            }
        }
        return -1;
    }

    const MergeRequest& m_request;
    const char* m_stem;
    IStatusLine* m_statusLine1;
    IStatusLine* m_statusLine2;
    IProgressBar* m_progress;
    CancelFlag* m_cancel;
    const QuestionCallback& m_ask;
    char m_name[platform::kMaxPath + 1] = {};  // <stem>.wav
    char m_outPath[platform::kMaxPath + 1] = {};  // for messages
    platform::FolderDescriptor m_folder;  // the output folder
    std::list<platform::FolderDescriptor>
        m_setFolders;  // the set's folders, locked shared; after m_set is closed, unlocked
    MonoSet m_set;
    std::vector<std::string> m_notes;
    int m_layout = 1;
    PolyFormat m_format;
    LeadChunks m_chunks;
    WaveForm m_form = WaveForm::Riff;
    CWaveFile m_out;
    COutputFile m_output;  // after m_out: removes its temporary file while m_out still exists
};

}  // namespace

JobOutcome RunMergeJob(const MergeRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2,
                       IProgressBar* progress, CancelFlag* cancel, const QuestionCallback& ask,
                       const ReportCallback& report)
{
    // Every file is closed by the time the user reads a message: the job is gone by then.
    const MergeResult result = CMergeJob(request, statusLine1, statusLine2, progress, cancel, ask).Run();
    if (result.outcome.result == JobResult::Failed) {
        report(result.outcome.message);
    }
    for (const std::string& warning : result.warnings) {
        report(warning);
    }
    const std::string note = TakeNoLocksNote();
    if (!note.empty()) {
        report(FileMessage(request.outFolder.c_str(), note));
    }
    return result.outcome;
}
