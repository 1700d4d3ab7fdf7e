// The foreign chunk list of a CWaveFile as values that tests compare and print.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "wave/WaveFile.h"

struct ForeignEntry {
    std::string id;
    uint32_t size;
    int64_t position;

    bool operator==(const ForeignEntry& other) const
    {
        return id == other.id && size == other.size && position == other.position;
    }
};

inline void PrintTo(const ForeignEntry& entry, std::ostream* out)
{
    *out << entry.id << " size " << entry.size << " @" << entry.position;
}

// Every entry as GetForeignChunk and GetForeignChunkPosition give it.
inline std::vector<ForeignEntry> ForeignEntriesOf(CWaveFile& file)
{
    std::vector<ForeignEntry> entries;
    for (int index = 0;; ++index) {
        char id[4];
        uint32_t size = 0;
        int64_t position = -1;
        if (!file.GetForeignChunk(index, id, &size)) {
            break;
        }
        EXPECT_EQ(file.GetForeignChunkPosition(index, &position), 1);
        entries.push_back({std::string(id, 4), size, position});
    }
    return entries;
}
