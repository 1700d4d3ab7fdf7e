// A builder's bytes written to a fresh temp folder and opened for reading in a CWaveFile.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"
#include "wave/WaveFile.h"

struct OpenedWave {
    explicit OpenedWave(const testsupport::WaveBuilder& builder, const std::string& name = "take.wav")
        : path(folder.File(name))
    {
        EXPECT_TRUE(builder.WriteTo(path));
        EXPECT_EQ(file.OpenRead(path.c_str()), 1) << path;
        size = static_cast<int64_t>(builder.Bytes().size());
    }

    testsupport::TempFolder folder;
    std::string path;
    CWaveFile file;
    int64_t size = 0;
};
