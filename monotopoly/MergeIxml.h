// The iXML of a "VD-BWF 1" merge: the lead's, with the track list gathered from every channel file.
#pragma once

#include <string>

#include "monotopoly/MergeChunks.h"
#include "monotopoly/MergeSources.h"

// The text of the merged file's iXML: the lead's iXML (at leadIxml) whose TRACK_LIST holds the
// track of every present channel file that gives one, at its channel's place. "" when the lead
// has no iXML, its text does not parse, or no channel file gives a track: the lead's chunk is
// then copied as it stands.
std::string MergedIxmlText(MonoSet& set, const CarriedChunk& leadIxml);
