// The mono files that split writes for one FILE: its channels, named by the --name template.
#pragma once

#include <string>
#include <vector>

#include "polytomono/SplitJob.h"

// The template that names every mono file unless --name gives another.
inline constexpr char kDefaultNameTemplate[] = "{stem}_{n}";

// Whether template can name mono files: its fields are {stem}, {n}, {n:0W} (W from 1 to 9) and
// {track}, and it holds no "/". 0 with the reason in error otherwise.
int CheckNameTemplate(const std::string& nameTemplate, std::string* error);

// The file name (".wav" added) that template gives channel (1-based) of the source stem, whose
// track is track.
std::string ExpandName(const std::string& nameTemplate, const std::string& stem, int channel, const std::string& track);

// A track name as a piece of a file name: "/", control bytes and leading dots become "_".
std::string FileNamePiece(const std::string& track);

// The row of one FILE: the channels asked for (none: all of the file's), each under its name.
// Up to 16 channels under the default names it is the page's row of a channel mask, byte for
// byte. 0 with the message for the user when a channel is not in the file or two channels
// would get one name; nothing is written then.
int PlanSplitRow(const std::string& file, const std::vector<int>& channelsAsked, const std::string& nameTemplate,
                 SplitRow* row, std::string* message);
