// Parses the command line of trackmason-cli.
#include "cli/CommandLine.h"

#include <cstdlib>
#include <cstring>

#include "cli/SplitNames.h"

namespace {

// The most channels a fmt chunk names.
constexpr int kMaxChannel = 65535;

// "1,3,4" into channel numbers 1..65535; 0 when any piece is not such a number.
int ParseChannelList(const std::string& text, std::vector<int>* channels)
{
    std::size_t start = 0;
    // The test is <= so that a trailing comma is caught: for "1," the second pass starts at 2, the
    // text's length, finds an empty piece and refuses it. An empty text is refused on the first
    // pass in the same way.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Five digits at most keep atoi within int, and the digit test shuts out signs and spaces.
        // Leading zeros pass, so 007 is channel 7.
        if (piece.empty() || piece.size() > 5 || piece.find_first_not_of("0123456789") != std::string::npos) {
            return 0;
        }
        const int channel = std::atoi(piece.c_str());
        if (channel < 1 || channel > kMaxChannel) {
            return 0;
        }
        // Order and duplicates are kept as typed. Numbers added before a bad piece stay in the
        // list, so a caller must drop it when the result is 0.
        channels->push_back(channel);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return 1;
}

// Whole words in exact case are matched. None is the answer for anything else, and
// ParseCommandLine turns it into an error.
CliVerb VerbOf(const char* word)
{
    if (std::strcmp(word, "split") == 0) return CliVerb::Split;
    if (std::strcmp(word, "merge") == 0) return CliVerb::Merge;
    if (std::strcmp(word, "list") == 0) return CliVerb::List;
    if (std::strcmp(word, "sets") == 0) return CliVerb::Sets;
    if (std::strcmp(word, "info") == 0) return CliVerb::Info;
    if (std::strcmp(word, "report") == 0) return CliVerb::Report;
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) return CliVerb::Help;
    if (std::strcmp(word, "--version") == 0) return CliVerb::Version;
    return CliVerb::None;
}

}  // namespace

// One string literal, so the pointer stays valid for the life of the program. The rules it states
// are enforced in ParseCommandLine and must be changed together with it.
const char* UsageText()
{
    return "Usage:\n"
           "  trackmason-cli split [--channels N,N,...] [--name TEMPLATE] [--keep-going] [--overwrite] [--sync]\n"
           "                       [--quiet] --out DIR FILE...\n"
           "  trackmason-cli merge [--layout 1|2|3] [--keep-all-chunks] [--overwrite] [--sync] [--quiet]\n"
           "                       --out DIR FOLDER STEM\n"
           "  trackmason-cli merge [--layout 1|2|3] [--keep-all-chunks] [--overwrite] [--sync] [--quiet]\n"
           "                       --out DIR --stem NAME FILE...\n"
           "  trackmason-cli list FOLDER\n"
           "  trackmason-cli sets FOLDER\n"
           "  trackmason-cli info [--json] FILE...\n"
           "  trackmason-cli report [--csv|--json] FOLDER...\n"
           "  trackmason-cli --help | --version\n"
           "\n"
           "split  writes DIR/<stem>/<stem>_<n>.wav for the chosen channels of each poly FILE, any\n"
           "       channel of a file of any width. --name TEMPLATE names the files instead: {stem}, {n},\n"
           "       {n:02} (zero-padded) and {track} (the iXML track NAME, else FUNCTION, else the bext\n"
           "       description's TRK<n>=, else the number), e.g. --name '{n:02}_{track}'.\n"
           "       --keep-going: a FILE that fails is reported and the others are still split; the\n"
           "       last line then names the files that failed, and the exit status is 1.\n"
           "merge  writes DIR/<STEM>.wav in layout \"VD-BWF 1\", \"2\" or \"3\" from the set STEM of FOLDER,\n"
           "       named <STEM>_<n> (any width, zero-padded or not), <STEM>_Tr<n>, or _1 .. _9 then\n"
           "       _A (10), _B (11), ...; or, with --stem NAME, from the FILEs as channels 1, 2, ...\n"
           "       It names the lead file's chunks behind its samples that it leaves out;\n"
           "       --keep-all-chunks carries them too.\n"
           "list   prints the wave files of FOLDER: name, CH, BIT, FS, Size and the channel mask.\n"
           "sets   prints the mono sets of FOLDER: stem and present channel numbers; on standard\n"
           "       error, the files it skipped and the names that conflict, with the reason.\n"
           "       Both print one line per record, its fields separated by tabs; a tab, a line feed\n"
           "       and a backslash in a name are written as \\t, \\n and \\\\.\n"
           "info   prints each FILE's format, start timecode, scene, take, tape, note, track names\n"
           "       and chunks (offset and size); --json: one JSON object per file.\n"
           "report prints one row per recording of each FOLDER (a poly file, a mono set): file, scene,\n"
           "       take, tape, circled, timecode, rate, drop frame, duration, channels, bits, rate,\n"
           "       tracks, note, family, index; tab-separated, --csv as RFC 4180, --json one object a row.\n"
           "\n"
           "Each output is written under a hidden temporary name and takes its final name only when\n"
           "complete, so an old file stays until its new one is whole. --sync flushes each output to\n"
           "the device before that rename, and its folder after it.\n"
           "\n"
           "Exit status: 0 completed, 1 failed or refused, 2 bad usage, 130 cancelled.\n";
}

// Returns 1 with *command filled, or 0 with a message in *error. Everything is gathered in a local
// command that is copied out as the last step, so a refused line leaves *command as it was. The
// first loop sorts words into options and inputs; the checks after it look at the whole, so
// options and inputs may come in any order.
int ParseCommandLine(int argc, const char* const* argv, CliCommand* command, std::string* error)
{
    CliCommand parsed;
    if (argc < 2) {
        *error = "no command given";
        return 0;
    }
    // The verb must be the first word, because which options are accepted depends on it.
    parsed.verb = VerbOf(argv[1]);
    if (parsed.verb == CliVerb::None) {
        *error = std::string("unknown command '") + argv[1] + "'";
        return 0;
    }
    // Split and merge write files, so they alone take the general options below, and they alone
    // must name an output folder.
    const bool takesOptions = parsed.verb == CliVerb::Split || parsed.verb == CliVerb::Merge;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone dash and an empty word count as inputs. After a bare "--" everything does, so a
        // file named -a.wav can still be given.
        const bool isOption = !optionsEnded && word.size() > 1 && word[0] == '-';
        if (!isOption) {
            parsed.inputs.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // These two options are handled ahead of the test below, which refuses every other option
        // for the verbs that write nothing.
        if (word == "--json" && (parsed.verb == CliVerb::Info || parsed.verb == CliVerb::Report)) {
            parsed.json = true;
            continue;
        }
        if (word == "--csv" && parsed.verb == CliVerb::Report) {
            parsed.csv = true;
            continue;
        }
        if (!takesOptions) {
            *error = "unknown option '" + word + "'";
            return 0;
        }
        // Makes sure a next word exists before any branch below steps to it with ++i. It runs
        // before the verb is considered, so "split --layout" at the end of the line is told that a
        // value is missing, not that the option is unknown. The value is taken as it stands, even
        // if it begins with a dash.
        const bool needsValue =
            word == "--out" || word == "--channels" || word == "--layout" || word == "--stem" || word == "--name";
        if (needsValue && i + 1 >= argc) {
            *error = word + " needs a value";
            return 0;
        }
        if (word == "--overwrite") {
            parsed.overwrite = true;
        } else if (word == "--quiet") {
            parsed.quiet = true;
        } else if (word == "--sync") {
            parsed.sync = true;
        } else if (word == "--keep-all-chunks" && parsed.verb == CliVerb::Merge) {
            parsed.keepAllChunks = true;
        } else if (word == "--out") {
            parsed.outFolder = argv[++i];
        } else if (word == "--channels" && parsed.verb == CliVerb::Split) {
            // ++i has already moved to the value, so argv[i] in the message is the rejected list.
            // Giving the option twice adds to the list: 1 and then 3 select both.
            if (!ParseChannelList(argv[++i], &parsed.channels)) {
                *error = std::string("--channels takes channel numbers from 1 separated by commas, not '") + argv[i] +
                         "'";
                return 0;
            }
        } else if (word == "--name" && parsed.verb == CliVerb::Split) {
            parsed.nameTemplate = argv[++i];
            // The checker is handed the error string itself, so the template's fault is described
            // there and not here.
            if (!CheckNameTemplate(parsed.nameTemplate, error)) {
                return 0;
            }
        } else if (word == "--keep-going" && parsed.verb == CliVerb::Split) {
            parsed.keepGoing = true;
        } else if (word == "--stem" && parsed.verb == CliVerb::Merge) {
            parsed.stem = argv[++i];
            // An empty stem is refused because the checks below read an empty stem as "no --stem
            // given" and would expect FOLDER and STEM instead.
            if (parsed.stem.empty()) {
                *error = "--stem needs a name";
                return 0;
            }
        } else if (word == "--layout" && parsed.verb == CliVerb::Merge) {
            const std::string value = argv[++i];
            if (value != "1" && value != "2" && value != "3") {
                *error = "--layout takes 1, 2 or 3, not '" + value + "'";
                return 0;
            }
            // The value is known to be one of three single characters here, so subtracting '0'
            // gives the number: '3' becomes 3.
            parsed.layout = value[0] - '0';
        } else {
            *error = "unknown option '" + word + "'";
            return 0;
        }
    }

    // The exact number of inputs the verb takes; 0 means the count is not tested, either because
    // any number from one up is fine or because the verb has its own check.
    std::size_t wanted = 0;
    switch (parsed.verb) {
    case CliVerb::Split:
        if (parsed.inputs.empty()) {
            *error = "split needs at least one FILE";
            return 0;
        }
        break;
    case CliVerb::Merge:
        if (!parsed.stem.empty() && parsed.inputs.empty()) {
            *error = "merge --stem needs at least one channel FILE";
            return 0;
        }
        // The two forms of merge differ here: without --stem the inputs are exactly FOLDER and
        // STEM, with it they are one or more channel files.
        wanted = parsed.stem.empty() ? 2 : 0;
        break;
    case CliVerb::Info:
        if (parsed.inputs.empty()) {
            *error = "info needs at least one FILE";
            return 0;
        }
        break;
    case CliVerb::Report:
        if (parsed.inputs.empty()) {
            *error = "report needs at least one FOLDER";
            return 0;
        }
        if (parsed.csv && parsed.json) {
            *error = "report takes --csv or --json, not both";
            return 0;
        }
        break;
    case CliVerb::List:
    case CliVerb::Sets:
        wanted = 1;
        break;
    default:
        break;
    }
    // Merge gets here with a nonzero count in its FOLDER and STEM form alone, so the message can
    // name those two words.
    if (wanted != 0 && parsed.inputs.size() != wanted) {
        *error = parsed.verb == CliVerb::Merge ? "merge needs FOLDER and STEM" : "this command needs one FOLDER";
        return 0;
    }
    // Help and version take nothing more, so a stray word is reported instead of being silently
    // dropped.
    if ((parsed.verb == CliVerb::Help || parsed.verb == CliVerb::Version) && !parsed.inputs.empty()) {
        *error = "unexpected argument '" + parsed.inputs.front() + "'";
        return 0;
    }
    // Tested last, so a line with several mistakes hears about its inputs first. An --out with an
    // empty value is refused here too.
    if (takesOptions && parsed.outFolder.empty()) {
        *error = "--out DIR is required";
        return 0;
    }
    *command = parsed;
    return 1;
}
