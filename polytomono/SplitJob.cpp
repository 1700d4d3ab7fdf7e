// The split job: every selected channel of each poly source becomes a mono file.
#include "polytomono/SplitJob.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "job/ChunkCopy.h"
#include "job/JobTexts.h"
#include "job/MonoPath.h"
#include "job/OutputFile.h"
#include "job/SetLock.h"
#include "job/SourceFormat.h"
#include "job/SplitSource.h"
#include "job/StemCheck.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Find.h"
#include "platform/Folder.h"
#include "platform/MappedFile.h"
#include "platform/Path.h"
#include "polytomono/MonoFileWriter.h"
#include "wave/WaveFile.h"

namespace {

using PathBuffer = char[platform::kMaxPath + 1];

class CSplitJob {
public:
    CSplitJob(IStatusLine* statusLine1, IStatusLine* statusLine2, IProgressBar* progress, CancelFlag* cancel,
              const QuestionCallback& ask, const ReportCallback& report)
        : m_statusLine1(statusLine1),
          m_statusLine2(statusLine2),
          m_progress(progress),
          m_cancel(cancel),
          m_ask(ask),
          m_report(report)
    {
    }

    JobOutcome Run(const SplitRequest& request)
    {
        m_sync = request.sync;
        JobOutcome outcome;
        for (const SplitRow& row : request.rows) {
            outcome = SplitSource(row, request.outFolder);
            if (outcome.result != JobResult::Completed) {
                break;
            }
        }
        const std::string note = TakeNoLocksNote();
        if (!note.empty()) {
            m_report(FileMessage(request.outFolder.c_str(), note));
        }
        return outcome;
    }

private:
    JobOutcome Fail(std::string message)
    {
        m_report(message);
        return {JobResult::Failed, std::move(message)};
    }

    // The row's mono files: its outputs, else <stem>_<n>.wav for every set bit of the mask (the
    // source is not open yet, so its channel count is not known).
    static std::vector<SplitOutput> OutputsOf(const SplitRow& row, const char* stem)
    {
        if (!row.outputs.empty()) {
            return row.outputs;
        }
        std::vector<SplitOutput> outputs;
        for (int channel = 1; channel <= kSplitMaskChannels; ++channel) {
            if ((row.selectedMask & (1u << (channel - 1))) != 0) {
                outputs.push_back({channel, MonoFileName(stem, channel)});
            }
        }
        return outputs;
    }

    // Asks before any existing mono file of the row is replaced. Nothing is deleted: each old file
    // gives way to its new one only when that is complete. One that another program holds is
    // refused now, before anything is written.
    JobOutcome ClearExisting(const char* subfolder)
    {
        // The stem folder's own answer for each exact name: no stem folder, no mono files.
        std::vector<std::string> existing;
        for (const SplitOutput& output : m_outputs) {
            PathBuffer path;
            if (output.name.size() > platform::kMaxPath || !platform::JoinPath(path, subfolder, output.name.c_str())) {
                return Fail(PathTooLongMessage(std::string(subfolder) + platform::kSeparator + output.name));
            }
            std::string onDisk;
            if (m_stemFolder.IsOpen() &&
                platform::EntryOnDiskAt(m_stemFolder.Get(), output.name.c_str(), &onDisk) !=
                    platform::EntryKind::None) {
                existing.push_back(onDisk);
            }
        }
        if (existing.empty()) {
            return {};
        }
        // Each path is listed as "<path>\r\n"; the question's own line breaks follow the list.
        std::string list;
        for (const std::string& name : existing) {
            list += std::string(subfolder) + platform::kSeparator + name + "\r\n";
        }
        if (m_ask(OverwriteQuestion(list)) != Answer::Ok) {
            return {JobResult::Refused, {}};
        }
        for (const std::string& name : existing) {
            platform::FileHandle held = platform::FileOpenExistingAt(m_stemFolder.Get(), name.c_str());
            if (held == nullptr && (errno == EWOULDBLOCK || errno == EACCES || errno == EPERM)) {
                const std::string path = std::string(subfolder) + platform::kSeparator + name;
                return Fail(FileMessage(path.c_str(), errno == EWOULDBLOCK ? std::string(file_text::kHeldByOther)
                                                                           : file_text::CannotReplace(errno)));
            }
            platform::FileClose(held);
        }
        return {};
    }

    JobOutcome SplitSource(const SplitRow& row, const std::string& outFolder)
    {
        PathBuffer stem;
        if (!platform::CopyPath(stem, row.fileName.c_str())) {
            return Fail(PathTooLongMessage(row.fileName));
        }
        if (char* dot = platform::LastChar(stem, '.')) {
            *dot = '\0';
        }
        m_statusLine1->SetText(kPolyToMonoStatus);
        m_statusLine2->SetText(stem);
        // "..wav" and "...wav" would write into the output folder or its parent.
        if (!IsPlainStem(stem)) {
            return Fail(FileMessage(row.filePath.c_str(), BadStemReason(stem)));
        }

        PathBuffer subfolder;
        if (!platform::JoinPath(subfolder, outFolder.c_str(), stem)) {
            return Fail(PathTooLongMessage(outFolder + platform::kSeparator + stem));
        }
        // Every create, rename and delete of the row goes through these two descriptors, so a
        // folder or file swapped for a link meanwhile cannot send a write elsewhere.
        platform::FolderDescriptor out(platform::OpenFolder(outFolder.c_str()));
        if (!out.IsOpen()) {
            return Fail(FolderFailureMessage(subfolder, errno));
        }
        m_outputs = OutputsOf(row, stem);
        JobOutcome outcome = OpenStemFolder(out.Get(), subfolder, stem);
        if (outcome.result == JobResult::Completed) {
            outcome = ClearExisting(subfolder);
        }
        if (outcome.result == JobResult::Completed) {
            outcome = SplitOpenSource(row, out.Get(), subfolder, stem);
        }
        m_stemFolder.Reset();
        return outcome;
    }

    // Everything that is done with the source open; the source is closed on every way out.
    JobOutcome SplitOpenSource(const SplitRow& row, int outFolder, const char* subfolder, const char* stem)
    {
        const char* sourcePath = row.filePath.c_str();
        SourceFormat format;
        JobOutcome opened = OpenSource(sourcePath, &format);
        if (opened.result != JobResult::Completed) {
            return opened;
        }
        JobOutcome made = MakeStemFolder(outFolder, subfolder, stem);
        if (made.result != JobResult::Completed) {
            m_source.Close();
            return made;
        }
        // Every channel's pass reads the samples through one map of them.
        platform::CMappedFile samples;
        m_source.MapRange(format.dataStart, format.dataStart + static_cast<int64_t>(format.dataBytes), &samples);
        JobOutcome written = WriteChannels(row, sourcePath, format, samples, subfolder, stem);
        samples.Release();
        m_source.Close();
        if (written.result != JobResult::Completed) {
            return written;
        }
        m_statusLine2->SetText(FinishStatus(stem).c_str());
        for (const std::string& warning : SplitWarnings(sourcePath, format, !row.outputs.empty())) {
            m_report(warning);
        }
        return {};
    }

    // Opens the stem folder when it exists, as a real folder (a link to elsewhere is refused),
    // and locks it for the row: one job writes a set at a time.
    JobOutcome OpenStemFolder(int outFolder, const char* subfolder, const char* stem)
    {
        const platform::EntryKind kind = platform::EntryKindAt(outFolder, stem);
        if (kind == platform::EntryKind::None) {
            return {};
        }
        if (kind == platform::EntryKind::Link) {
            return Fail(FileMessage(subfolder, split_text::kFolderIsLink));
        }
        if (kind != platform::EntryKind::Folder) {
            return Fail(FileMessage(subfolder, split_text::kFolderIsFile));
        }
        m_stemFolder.Reset(platform::OpenSubfolder(outFolder, stem));
        if (!m_stemFolder.IsOpen()) {
            // Swapped for a link since the look above, or not readable.
            return Fail(errno == ELOOP ? FileMessage(subfolder, split_text::kFolderIsLink)
                                       : FolderOpenFailureMessage(subfolder, errno));
        }
        // Taken before the first channel is written: a merge that reads the set, or another
        // split that replaces it, is refused until every channel is in place.
        const std::string refused = LockSet(m_stemFolder.Get(), platform::LockMode::Exclusive);
        if (!refused.empty()) {
            m_stemFolder.Reset();
            return Fail(FileMessage(subfolder, refused));
        }
        // A killed run's temporary files of this set go now that the set is ours.
        std::vector<std::string> skipped;
        for (const SplitOutput& output : m_outputs) {
            if (!COutputFile::RemoveLeftovers(m_stemFolder.Get(), output.name.c_str(), &skipped)) {
                m_stemFolder.Reset();
                return Fail(FileMessage(subfolder, set_text::kBeingWritten));
            }
        }
        if (!skipped.empty()) {
            m_report(FileMessage(subfolder, file_text::LeftoverSkipped(skipped)));
        }
        return {};
    }

    // Creates the stem folder where none exists yet, then opens and locks it.
    JobOutcome MakeStemFolder(int outFolder, const char* subfolder, const char* stem)
    {
        if (m_stemFolder.IsOpen()) {
            return {};
        }
        if (!platform::MakeSubfolder(outFolder, stem) && errno != EEXIST) {
            return Fail(FolderFailureMessage(subfolder, errno));
        }
        JobOutcome opened = OpenStemFolder(outFolder, subfolder, stem);
        if (opened.result == JobResult::Completed && !m_stemFolder.IsOpen()) {
            return Fail(FolderFailureMessage(subfolder, ENOENT));
        }
        return opened;
    }

    // Opens the source and checks that it can be split; on failure the source is closed again.
    JobOutcome OpenSource(const char* sourcePath, SourceFormat* format)
    {
        if (!m_source.OpenRead(sourcePath)) {
            return Fail(DescribeOpenFailure(sourcePath, errno));
        }
        std::string message;
        if (!ReadSplitSource(m_source, sourcePath, format, &message)) {
            m_source.Close();
            return Fail(message);
        }
        return {};
    }

    // One mono file for each selected channel that the source has.
    JobOutcome WriteChannels(const SplitRow& row, const char* sourcePath, const SourceFormat& format,
                             platform::CMappedFile& samples, const char* subfolder, const char* stem)
    {
        // The mask's rows write channels 1 to 16 only; outputs name any channel of the file.
        const int channels = row.outputs.empty() ? std::min<int>(format.channels, kSplitMaskChannels)
                                                 : format.channels;
        int setFiles = 0;
        for (const SplitOutput& output : m_outputs) {
            setFiles += output.channel <= channels ? 1 : 0;
        }
        for (const SplitOutput& output : m_outputs) {
            if (output.channel > channels) {
                continue;
            }
            const int index = output.channel - 1;
            PathBuffer monoPath;
            platform::JoinPath(monoPath, subfolder, output.name.c_str());
            m_statusLine2->SetText(ChannelStatus(stem, index + 1).c_str());
            std::string message;
            const MonoTarget target{m_stemFolder.Get(), output.name.c_str(), monoPath, m_sync, setFiles};
            const MonoFileResult result = WriteMonoFile(m_source, sourcePath, format, samples, index, m_mono, target,
                                                        m_progress, m_cancel, &message);
            if (result == MonoFileResult::Cancelled) {
                return {JobResult::Cancelled, {}};
            }
            if (result == MonoFileResult::Failed) {
                return Fail(message);
            }
        }
        return {};
    }

    IStatusLine* m_statusLine1;
    IStatusLine* m_statusLine2;
    IProgressBar* m_progress;
    CancelFlag* m_cancel;
    const QuestionCallback& m_ask;
    const ReportCallback& m_report;
    CWaveFile m_source;
    CWaveFile m_mono;
    platform::FolderDescriptor m_stemFolder;  // the row's stem folder, locked, once it exists
    std::vector<SplitOutput> m_outputs;  // the row's mono files
    bool m_sync = false;
};

}  // namespace

JobOutcome RunSplitJob(const SplitRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2,
                       IProgressBar* progress, CancelFlag* cancel, const QuestionCallback& ask,
                       const ReportCallback& report)
{
    CSplitJob job(statusLine1, statusLine2, progress, cancel, ask, report);
    return job.Run(request);
}
