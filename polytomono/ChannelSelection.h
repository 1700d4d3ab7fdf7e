// ChannelSelection: the channels of one Source File row, in a list linked in row order.
#pragma once

#include <cstdint>
#include <string>

struct ChannelSelection {
    uint16_t availableMask = 0;  // bit k: the file has channel k + 1
    uint16_t selectedMask = 0;  // bit k: channel k + 1 is written; starts as availableMask
    ChannelSelection* prev = nullptr;
    ChannelSelection* next = nullptr;
    // The row's file name and path as the folder scan gave their bytes; the list shows them as
    // text, which cannot hold every name a file system allows.
    std::string fileName;
    std::string filePath;
    // A file wider than the masks: every channel is written until a box is clicked.
    int channels = 0;  // the file's channel count, as its File List row shows it
    bool boxClicked = false;
};
