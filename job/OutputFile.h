// COutputFile: a job's output, written under a hidden temporary name and renamed onto its final name.
#pragma once

#include <string>
#include <vector>

#include "platform/File.h"
#include "wave/WaveFile.h"

// The application flushes every output to the device before its rename; on the command line
// it is --sync.
inline constexpr bool kApplicationSyncsOutputs = true;

// One output file of a job. Create makes a temporary file in the destination folder, through
// the folder's descriptor, with a hidden name that does not end in ".wav"
// (".<final name>.<pid>-<n>.tmp"), so no folder scan lists it; Commit renames it onto the final
// name once it is complete, so the final name only ever holds a whole file, the old one or the
// new one. The name on disk decides: the file system answers for the exact final name (a
// case-folding one for the file it holds in another case, which then keeps its spelling), and an
// entry that differs only in case on a case-sensitive file system is another file, left alone.
// Of the jobs that write one final name at once exactly one gets it: a writer holds the lock of
// its temporary file, and a claim on the final name, until its rename is done. Abandon, or the
// destruction of an object that was not committed, removes the temporary file.
class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Creates the temporary file for finalName (a plain name) in folder and opens wave on it; a
    // temporary name that is taken is passed over for the next. Another job writing finalName
    // refuses this one. Leftover temporary files of finalName (a killed run's) are removed. An
    // existing file under finalName that another program holds, or that may not be opened, is
    // refused as well; one that may is held from here on, so nobody else takes it until Commit.
    // sync: Commit writes the data to the device before the rename and the folder after it.
    // finalPath names the file in messages; folder must stay open until Commit or Abandon. 0
    // with *message on failure.
    int Create(int folder, const char* finalName, const char* finalPath, CWaveFile* wave, bool sync,
               std::string* message);

    // Closes wave (which fixes its RIFF size) and renames the file onto its final name. When a
    // write, the sync or the rename fails, the temporary file is removed, the old file stays and
    // *message names the file and the reason; 0 then.
    int Commit(std::string* message);

    // Closes wave and removes the temporary file; the old file stays.
    void Abandon();

    // Removes the leftovers of finalName in folder: temporary files whose writer is gone (its
    // process has ended and the file's lock can be taken) and a claim that no job holds. 1 when
    // no other job is writing finalName; 0 when one is. The names of leftovers that could not be
    // removed (another user's) go to *skipped, for a note.
    static int RemoveLeftovers(int folder, const char* finalName, std::vector<std::string>* skipped = nullptr);

private:
    static void RemoveDeadTemps(int folder, const char* finalName, const std::string& except,
                                std::vector<std::string>* skipped);
    int CreateTemp(int folder, std::string* message);
    // Takes the claim on the final name; 0 when another job holds it.
    int Claim(int folder);
    // Where no claim can be made: 0 when another job holds a temporary file of the final name.
    int NoOtherWriter(int folder);
    void ReleaseClaim();
    void ReleaseOld();

    int m_folder = -1;
    CWaveFile* m_wave = nullptr;
    bool m_sync = false;
    std::string m_tempName;
    std::string m_finalName;
    std::string m_finalPath;
    int m_lockFd = -1;  // the temporary file's descriptor, which keeps its lock past the wave's Close
    bool m_claimed = false;
    platform::FileHandle m_old = nullptr;  // the file under the final name, held until the rename
};
