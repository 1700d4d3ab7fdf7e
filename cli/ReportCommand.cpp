// Builds the sound report of folders: poly files and mono sets, each one row, sorted by file name.
#include "cli/ReportCommand.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>

#include "cli/Commands.h"
#include "cli/EscapedText.h"
#include "cli/InfoCommand.h"
#include "cli/ReadableFolder.h"
#include "cli/TerminalText.h"
#include "job/JobTexts.h"
#include "job/RecordingInfo.h"
#include "job/Timecode.h"
#include "monotopoly/RecorderSets.h"
#include "platform/Find.h"
#include "platform/Path.h"

namespace {

constexpr std::size_t kColumnCount = sizeof kReportColumns / sizeof kReportColumns[0];

struct ReportRow {
    std::string file;
    std::vector<std::string> fields;  // kColumnCount texts
};

// A field of the JSON object: numbers and the drop-frame flag as they are, the rest as strings.
bool IsBareJson(std::size_t column)
{
    const std::string name = kReportColumns[column];
    return name == "dropFrame" || name == "duration" || name == "channels" || name == "bits" || name == "sampleRate";
}

ReportRow RowOf(const std::string& file, const RecordingInfo& info, uint16_t channels,
                const std::vector<std::string>& tracks)
{
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", info.DurationSeconds());
    std::string trackList;
    for (const std::string& track : tracks) {
        trackList += (trackList.empty() ? "" : "; ") + track;
    }
    return {file,
            {file, info.scene, info.take, info.tape, info.circled, info.timecode,
             info.timecodeRateText.empty() ? "25" : info.timecodeRateText,
             IsDropFrame(info.timecodeRate) ? "true" : "false", duration, std::to_string(channels),
             std::to_string(info.bitsPerSample), std::to_string(info.sampleRate), trackList, info.note, info.family,
             info.setIndex}};
}

// The rows of one folder's wave files (not of its subfolders). A file of two or more channels is
// a poly row whatever its name; the mono members of a recorder set are one row, read from the
// set's first member; any other mono file is a row of its own. false when a file could not be
// read whole (its row shows what could be).
bool FolderRows(const std::string& folder, std::vector<ReportRow>* rows)
{
    bool whole = true;
    std::map<std::string, RecordingInfo> infos;
    platform::ForEachEntry(folder.c_str(), "*.wav", [&](const platform::FindData& entry) {
        if (!entry.isDirectory) {
            char path[platform::kMaxPath + 1];
            RecordingInfo& info = infos[entry.name];
            if (!platform::JoinPath(path, folder.c_str(), entry.name)) {
                std::cerr << ForTerminal(PathTooLongMessage(folder + "/" + entry.name)) << '\n';
                whole = false;
            } else if (!ReadRecordingInfo(path, &info)) {
                std::cerr << ForTerminal(FileMessage(path, info.problem)) << '\n';
                whole = false;
            }
        }
        return true;
    });
    std::set<std::string> inSets;
    for (const RecorderSet& set : FindRecorderSets(folder.c_str()).sets) {
        std::vector<const SetMember*> mono;
        for (const SetMember& member : set.members) {
            const auto found = infos.find(member.name);
            if (found != infos.end() && found->second.channels == 1) {
                mono.push_back(&member);
            }
        }
        if (mono.empty()) {
            continue;
        }
        std::vector<std::string> tracks;
        for (const SetMember* member : mono) {
            inSets.insert(member->name);
            tracks.push_back(MonoTrackName(infos[member->name], member->place));
        }
        rows->push_back(
            RowOf(mono.front()->name, infos[mono.front()->name], static_cast<uint16_t>(mono.size()), tracks));
    }
    for (const auto& [name, info] : infos) {
        if (inSets.count(name) != 0) {
            continue;
        }
        std::vector<std::string> tracks;
        for (int channel = 1; channel <= info.channels; ++channel) {
            tracks.push_back(info.channels == 1 ? MonoTrackName(info, channel) : PolyTrackName(info, channel));
        }
        rows->push_back(RowOf(name, info, info.channels, tracks));
    }
    return whole;
}

}  // namespace

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

int RunReportCommand(const CliCommand& command)
{
    int status = kExitCompleted;
    std::vector<ReportRow> rows;
    for (const std::string& folder : command.inputs) {
        if (!CheckReadableFolder(folder)) {
            status = kExitFailed;
            continue;
        }
        if (!FolderRows(folder, &rows)) {
            status = kExitFailed;
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) { return a.file < b.file; });
    if (!command.json) {
        // CSV lines end in CR LF, as RFC 4180 has them; the plain table in LF, its fields escaped.
        const char* separator = command.csv ? "," : "\t";
        const char* lineEnd = command.csv ? "\r\n" : "\n";
        for (std::size_t column = 0; column < kColumnCount; ++column) {
            std::cout << (column == 0 ? "" : separator) << kReportColumns[column];
        }
        std::cout << lineEnd;
        for (const ReportRow& row : rows) {
            for (std::size_t column = 0; column < kColumnCount; ++column) {
                const std::string& field = row.fields[column];
                std::cout << (column == 0 ? "" : separator) << (command.csv ? CsvField(field) : EscapedText(field));
            }
            std::cout << lineEnd;
        }
        return status;
    }
    for (const ReportRow& row : rows) {
        std::cout << '{';
        for (std::size_t column = 0; column < kColumnCount; ++column) {
            const std::string& field = row.fields[column];
            std::cout << (column == 0 ? "" : ",") << JsonString(kReportColumns[column]) << ':'
                      << (IsBareJson(column) ? field : JsonString(field));
        }
        std::cout << "}\n";
    }
    return status;
}
