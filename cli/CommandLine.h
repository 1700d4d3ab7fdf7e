// The words of a trackmason-cli call, parsed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/SplitNames.h"

enum class CliVerb { None, Help, Version, Split, Merge, List, Sets, Info, Report };

struct CliCommand {
    CliVerb verb = CliVerb::None;
    std::vector<int> channels;  // split --channels, 1-based; empty: all of each file's
    int layout = 1;  // merge --layout
    bool overwrite = false;
    bool quiet = false;
    bool sync = false;  // split, merge: each output reaches the device before its rename
    bool json = false;  // info --json, report --json
    bool csv = false;  // report --csv
    bool keepAllChunks = false;  // merge --keep-all-chunks
    std::string outFolder;  // --out
    std::string stem;  // merge --stem: the inputs are the channel files, in place order
    std::string nameTemplate = kDefaultNameTemplate;  // split --name
    bool keepGoing = false;  // split --keep-going: a file that fails does not end the batch
    std::vector<std::string> inputs;  // split: files; merge: folder, stem (or files); list/sets: folder; info: files
};

// Parses argv[1..]. Returns 1 and fills command, or 0 with a usage error in error.
int ParseCommandLine(int argc, const char* const* argv, CliCommand* command, std::string* error);

// The text of --help.
const char* UsageText();
