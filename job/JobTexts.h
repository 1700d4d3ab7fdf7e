// Every text that the jobs show the user: status lines, the overwrite question and the messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Status line 1 of each job.
inline constexpr char kPolyToMonoStatus[] = "Poly to Mono";
inline constexpr char kMonoToPolyStatus[] = "Mono to Poly";

// Status line 2 while a channel is written and when a file is done.
std::string ChannelStatus(const char* stem, int channel);
std::string FinishStatus(const char* stem);

// The overwrite question about what named says (one path, or a list of paths with a line break
// after each).
std::string OverwriteQuestion(const std::string& named);

// An offset in a file as messages show it: "0x1F40".
std::string HexOffset(int64_t offset);

// "<path>\r\n\r\n<reason>", the form of every job message.
std::string FileMessage(const char* path, const std::string& reason);

// A path that does not fit the 259-byte limit, named as it would have been.
std::string PathTooLongMessage(const std::string& path);

// Reasons that opening a source or creating an output gives.
namespace file_text {
inline constexpr char kPathTooLong[] = "The path is longer than 259 bytes.";
inline constexpr char kNotWavName[] = "The file name does not end in \".wav\" or \".WAV\".";
inline constexpr char kNoSuchFile[] = "The file does not exist.";
inline constexpr char kIsFolder[] = "This is a folder, not a file.";
inline constexpr char kNotAFile[] = "This is a device or a pipe, not a file.";
inline constexpr char kHeldOpen[] = "The file cannot be opened: another program holds it.";
// Why an open failed, from its errno (see platform/File.h).
std::string OpenFailed(int errorCode);
inline constexpr char kNameTaken[] = "The file could not be created: a file or folder of this name exists.";
inline constexpr char kAnotherJobWrites[] = "Another job is writing this file, so it was left to that job.";
inline constexpr char kHeldByOther[] = "Another program holds the existing file, so it was left as it was.";
std::string CreateFailed(int errorCode);
// The existing file under an output's name may not be opened (errorCode EACCES, EPERM, ...).
std::string CannotReplace(int errorCode);
// Leftover temporary files of an earlier run that could not be removed (another user's).
std::string LeftoverSkipped(const std::vector<std::string>& names);
std::string FolderSyncFailed(int errorCode);
inline constexpr char kFolderNotFlushable[] =
    "The file could not be created: its folder may be written but not read, so the file could not be flushed "
    "to the device in it (Permission denied).";
}  // namespace file_text

// A stem that cannot be a plain name in the output folder: empty, ".", "..", or holding "/".
// The split says it of the source's file name, the merge of its STEM.
std::string BadStemReason(const std::string& stem);

// A write (or the final flush) failed with errorCode (an errno value, 0 when unknown).
std::string WriteFailureMessage(const char* path, int errorCode);

// A source read that delivered less than the file promised, or (errorCode, an errno value) that
// the system refused at offset. 0: no reason is known (a read through a memory map).
std::string ReadFailureMessage(const char* path, int64_t offset, int errorCode = 0);
std::string ReadFailureReason(int64_t offset, int errorCode);

// A folder of the output that could not be made.
std::string FolderFailureMessage(const char* path, int errorCode);

// An output folder that could not be opened for writing into it.
std::string FolderOpenFailureMessage(const char* path, int errorCode);

// The warning for a source whose data chunk promises more bytes than the file holds.
std::string TruncationWarning(const char* path, uint64_t dataSize, uint64_t dataBytes);

// The warning for a source whose samples were taken to run to the end of the file: a plain RIFF
// data size field that holds 0xFFFFFFFF or cannot reach the end of a file past 4 GiB, or
// (sizeZero) a data size of 0 with samples behind it.
std::string RunsToEndWarning(const char* path, bool sizeZero, uint64_t dataBytes, uint64_t frames);

// Reasons that a source's header gives to refuse it.
namespace source_text {
// formId: "RF64" or "BW64".
std::string NoDs64(const char* formId);
inline constexpr char kNotRiffWave[] = "This is not a RIFF/WAVE file.";
inline constexpr char kNoFmt[] = "The file has no fmt chunk.";
inline constexpr char kNoData[] = "The file has no data chunk.";
inline constexpr char kZeroChannels[] = "The fmt chunk gives 0 channels.";
std::string FmtTooShort(int64_t fmtPosition, uint32_t fmtSize);
std::string FmtCut(int64_t fmtPosition);
std::string TooFewBits(uint16_t bitsPerSample);
// A chunk that was not found because the walk met bytes that are no chunk ID at offset.
std::string WalkStopped(const char* reason, int64_t offset);
// A split source whose samples are coded in blocks (or in a coding we do not know).
std::string CannotBeCut(uint16_t formatTag, uint16_t sampleFormat);
// A split source whose frames are not channels × container bytes.
std::string BlockAlignUncut(uint16_t blockAlign, uint16_t channels, int containerBytes);
}  // namespace source_text

// The split's own messages.
namespace split_text {
std::string TooManyChannels(uint16_t channels);
std::string FrameTooLarge(uint32_t frameSize);
std::string FmtNotCarried(int64_t fmtPosition);
std::string BlockAlignZero(uint16_t bitsPerSample, uint16_t bytesPerSample);
inline constexpr char kFolderIsLink[] =
    "This is a symbolic link, not a folder; Trackmason writes mono files only into a real folder.";
inline constexpr char kFolderIsFile[] = "This is a file, not a folder; the mono files need a folder of this name.";
}  // namespace split_text

// Why a typed output folder cannot take the outputs; each names the part of the path it is about.
namespace output_text {
// The pages' own box text, with which every refusal of an output folder begins.
inline constexpr char kInvalid[] = "Invalid output folder path.";
std::string Missing(const std::string& part);
std::string NotAFolder(const std::string& part);
std::string Unreachable(const std::string& part, int errorCode);
// folder: where the spellings stand ("" for the current folder).
std::string SeveralSpellings(const std::string& folder, const std::vector<std::string>& spellings);
std::string NotWritable(int errorCode);
}  // namespace output_text

// A job that reads a mono set and one that replaces it exclude each other.
namespace set_text {
inline constexpr char kBeingWritten[] =
    "Another job is writing the mono files of this set, so it was left to that job.";
inline constexpr char kBeingRead[] = "Another job is reading the mono files of this set, so it was left to that job.";
// The lock on the set failed for another reason (an errno value).
std::string LockFailed(int errorCode);
// Said once when a file system keeps no locks.
inline constexpr char kNoLocks[] =
    "This file system keeps no locks, so Trackmason could not keep another job out of these files.";
}  // namespace set_text

// The command line's own messages.
namespace cli_text {
// --channels names a channel that the file does not have.
std::string NoSuchChannel(int channel, uint16_t channels);
// Two channels of a split that a --name template gives one file name.
std::string OneNameTwice(const std::string& name, int first, int second);
// list or sets of a folder that cannot be read (errorCode an errno value).
std::string FolderUnreadable(int errorCode);
}  // namespace cli_text

// The merge's own messages.
namespace merge_text {
inline constexpr char kNoStem[] = "Please select target file, first.";
inline constexpr char kNothingSelected[] = "No channel file of the set is selected, so there is nothing to merge.";
std::string NotMono(uint16_t channels);
std::string UnmergeableCoding(const std::string& formatName);
std::string SampleTooLarge(uint16_t bytesPerSample);
std::string DiffersFromLead(const std::string& leadName, const std::string& difference);
std::string ShorterThanLead(uint64_t dataBytes, uint64_t leadBytes);
std::string LongerThanLead(uint64_t dataBytes, uint64_t leadBytes);
// The set's channel files past channel 8, by name, which the merge left out.
std::string ChannelsNotMerged(const std::vector<std::string>& names);
// A channel file given a place that no fmt chunk can name.
std::string PlaceOutOfRange(int place);
// A set whose frames a fmt chunk cannot describe.
std::string FrameTooWide(uint16_t channels, uint64_t frameBytes);
// The IDs of the lead's chunks behind its samples that the merge left out.
std::string ChunksNotCarried(const std::vector<std::string>& ids);
}  // namespace merge_text

// Why a file of a folder is no member of a recorder set.
namespace set_text {
inline constexpr char kNoChannelSuffix[] = "its name does not end in _<n>, _Tr<n> or a letter track";
inline constexpr char kPlaceZero[] = "channel 0: channel numbers begin at 1";
inline constexpr char kPlaceTooHigh[] = "the channel number is higher than a merged file can hold";
inline constexpr char kLetterWithoutNine[] = "a letter track counts on after _9, and the set has no _9";
inline constexpr char kMixedSchemes[] = "the names mix the schemes _<n> and _Tr<n>; one set keeps to one";
std::string OnePlaceTwice(int place);
}  // namespace set_text

// Reasons that the info of a recording gives for what it could not read.
namespace info_text {
std::string CutHeader(int64_t position);
std::string CutChunk(const std::string& id, int64_t position, uint64_t size, uint64_t held);
std::string NoChunkId(int64_t position);
}  // namespace info_text
