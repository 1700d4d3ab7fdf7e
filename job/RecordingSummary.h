// The short text that names a recording's scene, take, tape and start timecode (the File List's tooltip).
#pragma once

#include <string>

#include "job/RecordingInfo.h"

// "Scene: …", "Take: …", "Tape: …" and "Timecode: HH:MM:SS:FF", one a line, each only where the
// file gives it; "" when it gives none.
std::string RecordingSummary(const RecordingInfo& info);
