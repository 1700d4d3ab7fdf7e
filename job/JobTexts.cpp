// The wording of the jobs' status lines, questions and messages.
#include "job/JobTexts.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The names one after another, separator between them.
std::string JoinNames(const std::vector<std::string>& names, const char* separator)
{
    std::string list;
    for (const std::string& name : names) {
        // The separator depends on the text gathered so far, so none stands in front of the first
        // name: "a" and "b" give "a, b", and no names give "".
        list += (list.empty() ? "" : separator) + name;
    }
    return list;
}

}  // namespace

// The tab splits the line into the stem and its state, as in FinishStatus. stem must not be null,
// since a std::string is built from it.
std::string ChannelStatus(const char* stem, int channel)
{
    return std::string(stem) + "\tChannel " + std::to_string(channel);
}

std::string FinishStatus(const char* stem)
{
    return std::string(stem) + "\tFinish !";
}

std::string OverwriteQuestion(const std::string& named)
{
    return named + "\r\n\r\nOver write this file ?\r\n(If you click \"OK\", this file will be deleted.)";
}

// The cast makes the argument fit %llX. 4096 gives 0x1000; a negative offset would show as its
// two's complement, at most 18 characters, which the buffer holds.
std::string HexOffset(int64_t offset)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(offset));
    return text;
}

// The layout shared by the messages about one file: the path, an empty line, then the reason.
// reason goes in as it stands, so it must be a finished sentence with its full stop.
std::string FileMessage(const char* path, const std::string& reason)
{
    return std::string(path) + "\r\n\r\n" + reason;
}

std::string PathTooLongMessage(const std::string& path)
{
    return FileMessage(path.c_str(), file_text::kPathTooLong);
}

// The code is a parameter because errno may change between the failure and this call; the caller
// saves it at once. strerror's text is copied into the string before a later call can overwrite
// it.
std::string file_text::CreateFailed(int errorCode)
{
    return std::string("The file could not be created: ") + std::strerror(errorCode) + ".";
}

std::string file_text::CannotReplace(int errorCode)
{
    return std::string("The existing file cannot be replaced: ") + std::strerror(errorCode) + ".";
}

// Needs at least one name, or the parentheses in the sentence stay empty.
std::string file_text::LeftoverSkipped(const std::vector<std::string>& names)
{
    const std::string list = JoinNames(names, ", ");
    return "A temporary file of an earlier run that Trackmason may not remove was left as it was (" + list +
           "); this job wrote under a new temporary name.";
}

std::string file_text::OpenFailed(int errorCode)
{
    // Codes with a fixed sentence return it, and the others get the system's wording. ENODEV and
    // EWOULDBLOCK are read more narrowly here than strerror would put them. Where EAGAIN equals
    // EWOULDBLOCK, a case for it would not compile.
    switch (errorCode) {
    case ENOENT:
        return kNoSuchFile;
    case EISDIR:
        return kIsFolder;
    case ENODEV:
        return kNotAFile;
    case ENAMETOOLONG:
        return kPathTooLong;
    case EWOULDBLOCK:
        return kHeldOpen;
    default:
        return std::string("The file cannot be opened: ") + std::strerror(errorCode) + ".";
    }
}

// Unlike WriteFailureMessage, this says that the file was written and does not speak of its
// removal, so it fits only a failure after the data is complete.
std::string file_text::FolderSyncFailed(int errorCode)
{
    return std::string("The file was written, but its folder could not be flushed to the device: ") +
           std::strerror(errorCode) + ".";
}

std::string BadStemReason(const std::string& stem)
{
    return "The stem \"" + stem +
           "\" cannot name a file in the output folder: a stem must not be empty, \".\" or \"..\", nor hold "
           "\"/\".";
}

// The text says that the file has been removed, but nothing is deleted here: the caller has to do
// that for the message to be true.
std::string WriteFailureMessage(const char* path, int errorCode)
{
    // The file size limit of the account or of the file system: the file itself is too large.
    if (errorCode == EFBIG) {
        return FileMessage(path, "The file is larger than this system lets Trackmason write. It has been removed.");
    }
    std::string reason;
    // These reasons continue a sentence after a colon, hence the lower case and no full stop.
    // EFBIG returned earlier because its text is a sentence of its own.
    switch (errorCode) {
    case ENOSPC:
        reason = "the disk is full";
        break;
    case EROFS:
        reason = "the volume is read-only";
        break;
    // A short write sets no error code, and strerror(0) would describe no failure, so 0 gets words
    // of its own.
    case 0:
        reason = "a write stored fewer bytes than asked";
        break;
    default:
        reason = std::strerror(errorCode);
        break;
    }
    return FileMessage(path, "The file could not be written: " + reason + ". It has been removed.");
}

std::string ReadFailureReason(int64_t offset, int errorCode)
{
    // Code 0 means that there is no system error to name: offset 4096 then gives "at offset
    // 0x1000." with nothing between the number and the full stop.
    const std::string reason = errorCode != 0 ? std::string(": ") + std::strerror(errorCode) : std::string();
    return "The file could not be read at offset " + HexOffset(offset) + reason + ".";
}

std::string ReadFailureMessage(const char* path, int64_t offset, int errorCode)
{
    return FileMessage(path, ReadFailureReason(offset, errorCode));
}

// Here path is the folder itself, and the same holds for FolderOpenFailureMessage; the two differ
// only in the step that failed.
std::string FolderFailureMessage(const char* path, int errorCode)
{
    return FileMessage(path, std::string("The folder could not be created: ") + std::strerror(errorCode) + ".");
}

std::string FolderOpenFailureMessage(const char* path, int errorCode)
{
    return FileMessage(path, std::string("The folder could not be opened: ") + std::strerror(errorCode) + ".");
}

// dataSize is the header's claim and dataBytes what is there, such as 1000 and 600. Both have the
// same type, so swapped arguments would compile and turn the message round. It reports samples as
// converted, so it suits a job that went on.
std::string TruncationWarning(const char* path, uint64_t dataSize, uint64_t dataBytes)
{
    return FileMessage(path, "The file is shorter than its header says: its data chunk gives " +
                                 std::to_string(dataSize) + " bytes, but only " + std::to_string(dataBytes) +
                                 " are in the file. Those that are there were converted.");
}

std::string RunsToEndWarning(const char* path, bool sizeZero, uint64_t dataBytes, uint64_t frames)
{
    // With sizeZero false, one sentence covers two cases, the 0xFFFFFFFF marker and samples past 4
    // GiB, because the caller passes no word on which of them it met.
    const std::string why = sizeZero ? "The data chunk's size field says 0, but samples follow it"
                                     : "The data chunk's size field does not give the length of the samples (it "
                                       "holds 0xFFFFFFFF, or the samples pass 4 GiB)";
    return FileMessage(path, why + ", so they were taken to run to the end of the file: " + std::to_string(dataBytes) +
                                 " bytes in " + std::to_string(frames) +
                                 " whole frames. Nothing after them was copied.");
}

std::string source_text::NoDs64(const char* formId)
{
    return std::string("This ") + formId + " file has no ds64 chunk after its header, so its sizes cannot be read.";
}

std::string source_text::FmtTooShort(int64_t fmtPosition, uint32_t fmtSize)
{
    return "The fmt chunk at offset " + HexOffset(fmtPosition) + " is only " + std::to_string(fmtSize) + " bytes long.";
}

std::string source_text::FmtCut(int64_t fmtPosition)
{
    return "The fmt chunk at offset " + HexOffset(fmtPosition) + " runs past the end of the file.";
}

std::string source_text::TooFewBits(uint16_t bitsPerSample)
{
    return "The fmt chunk gives " + std::to_string(bitsPerSample) + " bits per sample; Trackmason needs at least 8.";
}

std::string source_text::WalkStopped(const char* reason, int64_t offset)
{
    std::string text = reason;
    // The reason may come as a full sentence. Its full stop goes so that the text can run on after
    // a colon: "Bad size." becomes "Bad size: the chunks end at ...". The empty test comes first
    // because back() on an empty string is undefined.
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text + ": the chunks end at offset " + HexOffset(offset) + ", where the bytes are no chunk ID.";
}

namespace {

// Codings of samples in blocks that a fmt chunk may name.
const char* FormatName(uint16_t tag)
{
    // An unlisted tag gives nullptr, not an empty name, so the caller must test the result before
    // it builds a string from it.
    switch (tag) {
    case 0x0002:
        return "MS ADPCM";
    case 0x0010:
        return "OKI ADPCM";
    case 0x0011:
        return "IMA ADPCM";
    case 0x0020:
        return "Yamaha ADPCM";
    case 0x0031:
        return "GSM 6.10";
    case 0x0040:
        return "G.721 ADPCM";
    case 0x0050:
        return "MPEG";
    case 0x0055:
        return "MPEG Layer 3";
    case 0x0064:
        return "G.726 ADPCM";
    case 0x0092:
        return "Dolby AC-3 S/PDIF";
    case 0x00FF:
        return "AAC";
    case 0x0161:
        return "Windows Media Audio";
    case 0x2000:
        return "AC-3";
    case 0x2001:
        return "DTS";
    case 0xF1AC:
        return "FLAC";
    default:
        return nullptr;
    }
}

std::string Hex4(uint16_t value)
{
    // "0x", four digits and the NUL take 7 bytes, and a 16-bit value cannot need more digits. 0x55
    // gives 0x0055.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

}  // namespace

std::string source_text::CannotBeCut(uint16_t formatTag, uint16_t sampleFormat)
{
    std::string format = "format " + Hex4(formatTag);
    // The two tags differ when the fmt chunk is extensible: its own tag is then 0xFFFE and the
    // coding stands in the sub-format. Both are shown, as the first alone would not tell the
    // coding.
    if (formatTag != sampleFormat) {
        format += ", sub-format " + Hex4(sampleFormat);
    }
    const char* name = FormatName(sampleFormat);
    // The name is looked up by sampleFormat: 0xFFFE with 0x0055 gives "MPEG Layer 3 samples
    // (format 0xFFFE, sub-format 0x0055)", while an unlisted 0x1234 alone gives "format 0x1234
    // samples".
    const std::string samples = name != nullptr ? std::string(name) + " samples (" + format + ")" : format + " samples";
    return "The file holds " + samples + ", which cannot be split by channel.";
}

std::string source_text::BlockAlignUncut(uint16_t blockAlign, uint16_t channels, int containerBytes)
{
    return "The fmt chunk gives a block align of " + std::to_string(blockAlign) + " bytes for " +
           std::to_string(channels) + " channels of " + std::to_string(containerBytes) +
           "-byte samples, so its frames cannot be split by channel.";
}

// The limit of 16 is part of the wording, as 2048 is in FrameTooLarge, so a change of either limit
// has to be made here too.
std::string split_text::TooManyChannels(uint16_t channels)
{
    return "The file holds " + std::to_string(channels) +
           " channels; Trackmason splits channels 1 to 16 only, so the channels after 16 were not written.";
}

std::string split_text::FrameTooLarge(uint32_t frameSize)
{
    return "One frame of this file takes " + std::to_string(frameSize) +
           " bytes; Trackmason splits frames of at most 2048 bytes.";
}

std::string split_text::BlockAlignZero(uint16_t bitsPerSample, uint16_t bytesPerSample)
{
    // For 20 bits in 3 bytes this reads "taken as 3 bytes, the container of its 20 bits"; 8 bits
    // in 1 byte gets the singular.
    return "The fmt chunk gives a block align of 0, so each sample was taken as " + std::to_string(bytesPerSample) +
           (bytesPerSample == 1 ? " byte" : " bytes") + ", the container of its " + std::to_string(bitsPerSample) +
           " bits; the mono files give their real block align.";
}

std::string split_text::FmtNotCarried(int64_t fmtPosition)
{
    return "The fmt chunk at offset " + HexOffset(fmtPosition) + " could not be carried into the mono file.";
}

std::string output_text::Missing(const std::string& part)
{
    return "There is no folder \"" + part + "\".";
}

std::string output_text::NotAFolder(const std::string& part)
{
    return "\"" + part + "\" is a file, not a folder.";
}

std::string output_text::Unreachable(const std::string& part, int errorCode)
{
    return "\"" + part + "\" cannot be reached: " + std::strerror(errorCode) + ".";
}

std::string output_text::SeveralSpellings(const std::string& folder, const std::vector<std::string>& spellings)
{
    const std::string list = JoinNames(spellings, ", ");
    // An empty folder means that the name was looked up with no folder in front of it, so the text
    // says "here" where it would otherwise show empty quotes.
    return "The folder " + (folder.empty() ? std::string("here") : "\"" + folder + "\"") +
           " holds several folders of this name in other cases (" + list +
           "), so Trackmason cannot tell which one is meant; type the name as it stands on disk.";
}

std::string output_text::NotWritable(int errorCode)
{
    // A read-only volume is told apart because it concerns more than this one folder; other codes,
    // such as EACCES, keep the system's wording.
    if (errorCode == EROFS) {
        return "The folder is on a read-only volume.";
    }
    return std::string("The folder cannot be written into: ") + std::strerror(errorCode) + ".";
}

std::string set_text::LockFailed(int errorCode)
{
    return std::string("The mono files of this set could not be locked: ") + std::strerror(errorCode) + ".";
}

std::string cli_text::NoSuchChannel(int channel, uint16_t channels)
{
    return "The file holds " + std::to_string(channels) + (channels == 1 ? " channel" : " channels") +
           ", so it has no channel " + std::to_string(channel) + "; nothing was written.";
}

std::string cli_text::FolderUnreadable(int errorCode)
{
    return std::string("The folder cannot be listed: ") + std::strerror(errorCode) + ".";
}

std::string merge_text::NotMono(uint16_t channels)
{
    return "The file holds " + std::to_string(channels) + " channels; each file of a mono set must hold one.";
}

std::string merge_text::UnmergeableCoding(const std::string& formatName)
{
    // The escapes are the UTF-8 bytes of the micro sign. A hex escape runs on as long as hex
    // digits follow, and the hyphen ends it here; a letter from a to f in its place would be taken
    // into the number.
    return "Its samples are in " + formatName +
           "; Trackmason merges PCM, IEEE float, A-law and \xC2\xB5-law samples only.";
}

std::string merge_text::SampleTooLarge(uint16_t bytesPerSample)
{
    return "The fmt chunk gives " + std::to_string(bytesPerSample) +
           " bytes per sample; Trackmason merges samples of at most 2048 bytes.";
}

// difference closes the message, so it has to bring its own full stop.
std::string merge_text::DiffersFromLead(const std::string& leadName, const std::string& difference)
{
    return "Its samples differ from those of the lead file " + leadName + ": " + difference;
}

// The lead sets the length of the merged file: a shorter file leaves its channel silent at the
// end, and a longer one is cut, which LongerThanLead reports.
std::string merge_text::ShorterThanLead(uint64_t dataBytes, uint64_t leadBytes)
{
    return "The file holds fewer sample bytes than the lead file (" + std::to_string(dataBytes) + " instead of " +
           std::to_string(leadBytes) + "); its channel is silent after its last sample.";
}

std::string merge_text::LongerThanLead(uint64_t dataBytes, uint64_t leadBytes)
{
    return "The file holds more sample bytes than the lead file (" + std::to_string(dataBytes) + " instead of " +
           std::to_string(leadBytes) + "); the samples after the lead file's end were left out.";
}

std::string merge_text::ChannelsNotMerged(const std::vector<std::string>& names)
{
    const std::string list = JoinNames(names, ", ");
    // The verb follows the number of names: one gives "which was", several "which were". An empty
    // list would leave a gap in the sentence.
    return "The set also holds " + list + (names.size() == 1 ? ", which was" : ", which were") +
           " not merged: a merged file holds channels 1 to 8 only.";
}

std::string merge_text::PlaceOutOfRange(int place)
{
    // The upper end is 65535, the largest count that the 16-bit channel field of a fmt chunk can
    // hold. place is an int, so 0 or 70000 can still be shown as given.
    return "The file was given channel " + std::to_string(place) + "; a merged file has channels 1 to " +
           std::to_string(UINT16_MAX) + ".";
}

// frameBytes is wider than the 16-bit block align so that a size beyond it can be shown: 40000
// channels of 4 bytes make 160000. The second limit is that of the 32-bit byte rate.
std::string merge_text::FrameTooWide(uint16_t channels, uint64_t frameBytes)
{
    return "A frame of " + std::to_string(channels) + " channels would take " + std::to_string(frameBytes) +
           " bytes, more than a fmt chunk can describe (65535 bytes a frame, 4294967295 bytes a second); nothing "
           "was written.";
}

std::string cli_text::OneNameTwice(const std::string& name, int first, int second)
{
    return "Channels " + std::to_string(first) + " and " + std::to_string(second) + " would both be written as " +
           name + "; nothing was written. A --name template with {n} tells them apart.";
}

// A part of a sentence, without capital or full stop, for a caller that sets it into a longer
// message.
std::string set_text::OnePlaceTwice(int place)
{
    return "two files name channel " + std::to_string(place);
}

std::string merge_text::ChunksNotCarried(const std::vector<std::string>& ids)
{
    // The IDs are parted by a blank alone, where lists of names in this file use a comma.
    const std::string list = JoinNames(ids, " ");
    return "These chunks behind the samples were not carried into the merged file: " + list +
           ". The merge carries the chunks of other kinds that stand ahead of the samples; "
           "merge --keep-all-chunks carries these too.";
}

namespace info_text {

std::string CutHeader(int64_t position)
{
    return "The file ends inside a chunk header at offset " + HexOffset(position) + ".";
}

std::string CutChunk(const std::string& id, int64_t position, uint64_t size, uint64_t held)
{
    // size is what the chunk header claims and held what the file has, such as 500 and 120. The
    // quotes keep the trailing blank of an ID like "fmt " visible.
    return "The \"" + id + "\" chunk at offset " + HexOffset(position) + " says it holds " + std::to_string(size) +
           " bytes, but the file ends after " + std::to_string(held) + " of them.";
}

// The same finding as in WalkStopped, for use where no reason goes ahead of it.
std::string NoChunkId(int64_t position)
{
    return "The chunks end at offset " + HexOffset(position) + ", where the bytes are no chunk ID.";
}

}  // namespace info_text
