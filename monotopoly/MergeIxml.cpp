// Reads the channel files' iXML track lists and builds the merged one.
#include "monotopoly/MergeIxml.h"

#include <vector>

#include "job/IxmlDocument.h"
#include "job/IxmlMergeBuild.h"
#include "wave/ChunkBody.h"

std::string MergedIxmlText(MonoSet& set, const CarriedChunk& leadIxml)
{
    // The lead's text is read once: it is the merged document and gives the lead's own track.
    std::string leadText;
    if (leadIxml.position < 0 || !ReadChunkBody(set.Lead(), leadIxml.position, kMaxIxmlBytes, &leadText)) {
        return "";
    }
    std::vector<std::string> tracks;
    for (int index = 0; index < 8; ++index) {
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
        std::string track;
        if (TrackForMerge(index == set.leadIndex ? leadText : ownText, index + 1, &track)) {
            tracks.push_back(std::move(track));
        }
    }
    std::string merged;
    if (tracks.empty() || !BuildMergedIxml(leadText, tracks, &merged)) {
        return "";
    }
    return merged;
}
