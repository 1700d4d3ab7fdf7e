// Reads the channel files' iXML track lists and file UIDs and builds the merged iXML.
#include "monotopoly/MergeIxml.h"

#include <vector>

#include "job/IxmlDocument.h"
#include "job/IxmlFileSet.h"
#include "job/IxmlMergeBuild.h"
#include "wave/ChunkBody.h"

std::string MergedIxmlText(MonoSet& set, const CarriedChunk& leadIxml, const std::string& outputName)
{
    // The lead's text is read once: it is the merged document and gives the lead's own track.
    std::string leadText;
    if (leadIxml.position < 0 || !ReadChunkBody(set.Lead(), leadIxml.position, kMaxIxmlBytes, &leadText)) {
        return "";
    }
    std::vector<std::string> tracks;
    std::vector<std::string> uids;  // the set's own FILE_UIDs, which the merged file's must differ from
    for (int index = 0; index < set.channelCount; ++index) {
        if (!set.present[index]) {
            continue;
        }
        std::string ownText;
        if (index != set.leadIndex) {
            CWaveFile& file = set.files[index];
            if (!file.SeekChunk(CK_IXML, 0) || !ReadChunkBody(file, file.Tell(), kMaxIxmlBytes, &ownText)) {
                continue;
            }
        }
        const std::string& text = index == set.leadIndex ? leadText : ownText;
        uids.push_back(IxmlFileUid(text));
        std::string track;
        if (TrackForMerge(text, index + 1, &track)) {
            tracks.push_back(std::move(track));
        }
    }
    std::string merged;
    const bool gathered = !tracks.empty() && BuildMergedIxml(leadText, tracks, &merged);
    if (!gathered) {
        merged = leadText;
    }
    IxmlFileSetPlace place;
    place.fileName = outputName;
    place.fileUid = SetFileUid(IxmlFileUid(leadText), 1, uids);
    std::string placed;
    const bool named = EditIxmlFileSet(merged, place, &placed);
    if (!gathered && !named) {
        return "";
    }
    return FittedIxmlBody(leadText, named ? std::move(placed) : std::move(merged));
}
