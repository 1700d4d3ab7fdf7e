// The iXML of a "VD-BWF 1" merge: the lead's, with the track list gathered from every channel file.
#pragma once

#include <string>

#include "monotopoly/MergeChunks.h"
#include "monotopoly/MergeSources.h"

// The body of the merged file's iXML: the lead's iXML (at leadIxml) whose TRACK_LIST holds the
// track of every present channel file that gives one, at its channel's place, and whose file
// set names the merged file (outputName) as one file with a FILE_UID of its own; fitted to the
// lead's chunk size where it is shorter. "" when the lead has no iXML, its text does not parse,
// or nothing in it changes: the lead's chunk is then copied as it stands.
std::string MergedIxmlText(MonoSet& set, const CarriedChunk& leadIxml, const std::string& outputName);
