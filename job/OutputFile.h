// COutputFile: a job's output, written under a hidden temporary name and renamed onto its final name.
#pragma once

#include <string>

#include "platform/File.h"
#include "wave/WaveFile.h"

// The application flushes every output to the device before its rename; on the command line
// it is --sync.
inline constexpr bool kApplicationSyncsOutputs = true;

// One output file of a job. Create makes a temporary file in the destination folder, through
// the folder's descriptor, with a hidden name that does not end in ".wav"
// (".<final name>.<pid>-<n>.tmp"), so no folder scan lists it; Commit renames it onto the final
// name once it is complete, so the final name only ever holds a whole file, the old one or the
// new one. An old file whose name matches only without regard to ASCII case (the rule of the
// existence test) is removed once the new one has its name. Abandon, or the destruction of an object that was not
// committed, removes it.
class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Creates the temporary file for finalName (a plain name) in folder and opens wave on it.
    // Leftover temporary files of finalName that no job holds (a killed run's) are removed; one
    // that is held means another job is writing the same file, which refuses this one. An
    // existing file under finalName that another program holds is refused as well, and is held
    // from here on, so nobody else takes it until Commit. sync: Commit writes the data to the
    // device before the rename and the folder after it. finalPath names the file in messages;
    // folder must stay open until Commit or Abandon. 0 with *message on failure.
    int Create(int folder, const char* finalName, const char* finalPath, CWaveFile* wave, bool sync,
               std::string* message);

    // Closes wave (which fixes its RIFF size) and renames the file onto its final name. When a
    // write, the sync or the rename fails, the temporary file is removed, the old file stays and
    // *message names the file and the reason; 0 then.
    int Commit(std::string* message);

    // Closes wave and removes the temporary file; the old file stays.
    void Abandon();

    // Removes the leftover temporary files of finalName in folder that no job holds. 1 when none
    // is held; 0 when one is (another job is writing finalName). except: a name to leave alone.
    static int RemoveLeftovers(int folder, const char* finalName, const std::string& except = {});

private:
    void ReleaseOld();

    int m_folder = -1;
    CWaveFile* m_wave = nullptr;
    bool m_sync = false;
    std::string m_tempName;
    std::string m_finalName;
    std::string m_finalPath;
    std::string m_oldName;  // the entry the final name matches now (exactly or case-blind), or ""
    platform::FileHandle m_old = nullptr;  // the file under the final name, held until the rename
};
