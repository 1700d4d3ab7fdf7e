// Builds the scene, take, tape and timecode lines of a recording and the File List's tooltip.
#include "job/RecordingSummary.h"

std::string RecordingSummary(const RecordingInfo& info)
{
    // A timecode means little without its frame rate; 25 frames stand where the iXML gives none.
    const std::string timecode =
        info.timecode.empty() ? ""
                              : info.timecode + " at " + (info.timecodeRateText.empty() ? "25" : info.timecodeRateText);
    const struct {
        const char* label;
        const std::string& value;
    } lines[] = {{"Scene", info.scene}, {"Take", info.take}, {"Tape", info.tape}, {"Timecode", timecode}};
    std::string summary;
    for (const auto& line : lines) {
        if (line.value.empty()) {
            continue;
        }
        if (!summary.empty()) {
            summary += '\n';
        }
        summary += std::string(line.label) + ": " + line.value;
    }
    return summary;
}

std::string FileListToolTip(const std::string& fileName, const RecordingInfo& info)
{
    std::string tip = fileName;
    for (const std::string& part : {RecordingSummary(info), info.problem}) {
        if (!part.empty()) tip += '\n' + part;
    }
    return tip;
}
