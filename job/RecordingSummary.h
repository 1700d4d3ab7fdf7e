// The short texts that name a recording's scene, take, tape and start timecode (the File List's tooltip).
#pragma once

#include <string>

#include "job/RecordingInfo.h"

// "Scene: …", "Take: …", "Tape: …" and "Timecode: HH:MM:SS:FF at RATE" (the iXML's TIMECODE_RATE,
// else 25), one a line, each only where the file gives it; "" when it gives none.
std::string RecordingSummary(const RecordingInfo& info);

// A File List row's tooltip: the file's whole name (the column cuts long ones), the summary's
// lines, and the reason the file could not be read whole where there is one.
std::string FileListToolTip(const std::string& fileName, const RecordingInfo& info);
