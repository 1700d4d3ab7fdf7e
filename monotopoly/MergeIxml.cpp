// Reads the channel files' iXML track lists and builds the merged one.
#include "monotopoly/MergeIxml.h"

#include <vector>

#include "job/IxmlDocument.h"
#include "job/IxmlMergeBuild.h"
#include "wave/ChunkBody.h"

std::string MergedIxmlText(MonoSet& set, const CarriedChunk& leadIxml)
{
    if (leadIxml.position < 0) {
        return "";
    }
    std::vector<std::string> tracks;
    for (int index = 0; index < 8; ++index) {
        CWaveFile& file = set.files[index];
        std::string text;
        std::string track;
        if (set.present[index] && file.SeekChunk(CK_IXML, 0) &&
            ReadChunkBody(file, file.Tell(), kMaxIxmlBytes, &text) && TrackForMerge(text, index + 1, &track)) {
            tracks.push_back(std::move(track));
        }
    }
    std::string leadText;
    std::string merged;
    if (tracks.empty() || !ReadChunkBody(set.Lead(), leadIxml.position, kMaxIxmlBytes, &leadText) ||
        !BuildMergedIxml(leadText, tracks, &merged)) {
        return "";
    }
    return merged;
}
