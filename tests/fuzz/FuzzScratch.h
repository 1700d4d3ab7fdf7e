// A private scratch folder for one fuzzing process, and the fuzz input written into it as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzsupport {

// <TMPDIR or /tmp>/trackmason-fuzz-XXXXXX, made on first use and removed when the process
// exits normally. Each process (each libFuzzer worker) has its own, so the exclusive locks
// of the wave layer never meet.
const std::string& ScratchFolder();

// Writes the bytes to ScratchFolder()/name, replacing what was there; returns the path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size);

// A fresh, empty folder ScratchFolder()/name (whatever stood there is removed first).
std::string FreshScratchFolder(const std::string& name);

// Removes a folder and everything in it.
void RemoveTree(const std::string& path);

// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

}  // namespace fuzzsupport
