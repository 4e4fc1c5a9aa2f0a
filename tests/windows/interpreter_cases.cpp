// Writes the job scripts of the interpreter comparison: for each case a
// folder with go.bat as BuildJobScript makes it, the tagger's list file when
// there is one, and the facts the driver needs to set the case up.
//
// Usage: interpreter_cases OUTPUT_FOLDER WORK_ROOT_AS_WINDOWS_PATH
// Every case runs in the same work root: WORK\app holds the programs (the
// logging program under each default program name), WORK\src the sources,
// WORK\out the output folder, WORK\tmp the temporary folder.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "jobscript/build_job_script.h"
#include "jobscript/catalogue.h"

namespace {

using namespace cadenzor;

// One job script to write, with what the driver reads back: main writes name to "name", exitCodes
// to "exit" and note to "note" in the case folder.
struct InterpreterCase {
    std::string name;
    JobRecord record;
    // Handed to the logging program to choose exit codes, by program name ("lame.exe=1") or by a
    // text in an argument ("@fail=1").
    std::string exitCodes;  // ARGLOG_EXIT
    std::string note;       // "measure: ..." or "known: ..." when the two may differ
};

// The work root in Windows form. main sets it from argv[2] before calling Cases(), and BaseRecord
// reads it. Left empty, a source folder would come out as "\src\".
std::string root;

// Differences with a known cause.
const std::string kSilentMove =
    "known: the move line names a file the stand-in does not write; Wine's move says nothing, "
    "Windows' and ours say \"The system cannot find the file specified.\"";
// Extends kSilentMove for the intermediate-file case, where the move's failure also decides
// whether the source stays.
const std::string kFailedMoveChecked =
    kSilentMove + "; Wine's move succeeds where Windows' and ours fail, and the check after it keeps the source";
const std::string kOwnWildcards =
    "known: Windows programs expand their own wildcards and receive the pattern; "
    "Debian's do not, so cadenzor-cmd hands them the matching files";

JobRecord BaseRecord(const std::string& codec, std::vector<std::string> sources) {
    JobRecord record;
    record.codecName = codec;
    for (const std::string& name : sources) record.items.push_back({root + "\\src\\", name});
    record.appFolder = root + "\\app";
    record.tempFolder = root + "\\tmp\\";
    record.closeWhenDone = true;  // no "pause" waiting for a key
    record.tagSource = TagSource::None;
    return record;
}

// The extension of a gain tool's first pattern ("*.mp3 *.flac" -> "mp3").
std::string FirstGainExtension(const ToolEntry& tool) {
    // substr(2) drops the leading "*." of the first pattern.
    const std::string_view pattern = tool.gainPattern.substr(2);
    // With a single pattern, find gives npos and substr(0, npos) keeps the rest, so "*.mp3" also
    // gives "mp3".
    return std::string(pattern.substr(0, pattern.find(' ')));
}

// Sources that a codec of this role accepts.
std::vector<std::string> SourcesFor(const ToolEntry& tool) {
    // Each role gets source names whose extensions it accepts. Every role except the tagger also
    // gets one name with a blank in it, to exercise quoting.
    switch (tool.role) {
        case ToolRole::Decoder:
            // A decoder whose first decoded format is empty falls back to an mp3 source.
            return {"song 1." + std::string(tool.decodes[0].empty() ? "mp3" : tool.decodes[0])};
        case ToolRole::TwoWay:
            // A two-way codec gets a wav to encode and a file in its first decoded format.
            return {"a b.wav", "c." + std::string(tool.decodes[0])};
        case ToolRole::GainTool:
            return {"a b." + FirstGainExtension(tool), "c." + FirstGainExtension(tool)};
        case ToolRole::Tagger:
            return {"a b.mp3", "c.ogg"};
        default:
            return {"a b.wav", "c.wav"};
    }
}

std::vector<InterpreterCase> Cases() {
    std::vector<InterpreterCase> cases;
    // One case per catalogue entry that has a codec name; entries without one are skipped.
    for (const ToolEntry& tool : Catalogue()) {
        if (tool.codecName.empty()) continue;
        InterpreterCase c{"codec " + std::string(tool.codecName), BaseRecord(std::string(tool.codecName), SourcesFor(tool)),
                          "", ""};
        c.record.optionsLine = tool.role == ToolRole::GainTool ? "-r" : "-q 5";
        c.record.folderText = tool.role == ToolRole::GainTool ? "" : root + "\\out\\";
        if (tool.key == "oggdec") c.note = kSilentMove;
        cases.push_back(std::move(c));
    }

    // Each name holds a character that cmd treats specially (&, %, ^, !, parentheses), a single
    // quote, or a double blank that word splitting could collapse.
    const std::vector<std::string> special = {"rock & roll.wav", "100% pure.wav", "50%off%.wav", "x^y.wav",
                                              "wow!.wav",        "(live).wav",    "it's.wav",    "a  b.wav"};
    {
        InterpreterCase c{"names with special characters, delete after success", BaseRecord("LAME", special), "", ""};
        c.record.optionsLine = "-V2";
        c.record.deleteSources = true;
        cases.push_back(std::move(c));
    }
    {
        // Every lame.exe run exits 1, so no source may be deleted.
        InterpreterCase c{"delete skipped after failure", BaseRecord("LAME", {"a b.wav", "c.wav"}), "lame.exe=1", ""};
        c.record.deleteSources = true;
        c.record.folderText = root + "\\out\\";
        cases.push_back(std::move(c));
    }
    {
        // Only runs whose arguments contain "fail" exit 1. With failing and passing sources
        // alternating, only the two "ok" sources should disappear.
        InterpreterCase c{"each block deletes its own source only after success",
                          BaseRecord("WavPack encoder", {"fail 1.wav", "ok 1.wav", "fail 2.wav", "ok 2.wav"}), "@fail=1",
                          ""};
        c.record.deleteSources = true;
        cases.push_back(std::move(c));
    }
    {
        InterpreterCase c{"delete skipped after a high error level", BaseRecord("FLAC", {"a b.wav"}), "flac.exe=300",
                          "known: exit codes above 255 arrive cut to their low byte (300 as 44), under Wine as on POSIX"};
        c.record.deleteSources = true;
        cases.push_back(std::move(c));
    }
    // Both transcoding modes run on the same three sources, each of a different format.
    for (TranscodeMode mode : {TranscodeMode::Pipe, TranscodeMode::Intermediate}) {
        const bool pipe = mode == TranscodeMode::Pipe;
        InterpreterCase c{pipe ? "transcoding through a pipe" : "transcoding through an intermediate file",
                          BaseRecord("LAME", {"a b.flac", "c.ogg", "d (1).ape"}), "", pipe ? "" : kFailedMoveChecked};
        c.record.transcodeMode = mode;
        c.record.pipeSelected = pipe;
        c.record.optionsLine = "-V2";
        c.record.deleteSources = !pipe;  // a pipe's decoder is not checked, so Go refuses to delete after one
        c.record.folderText = root + "\\out\\";
        cases.push_back(std::move(c));
    }
    {
        // oggenc.exe exits 2 for both sources, and no deletion is asked for, so the case shows
        // only how a failed pipe is reported.
        InterpreterCase c{"pipe whose encoder fails", BaseRecord("Ogg Vorbis encoder", {"a.flac", "b.mp3"}),
                          "oggenc.exe=2", ""};
        cases.push_back(std::move(c));
    }
    {
        InterpreterCase c{"direct read whose encoder fails, delete skipped", BaseRecord("Ogg Vorbis encoder", {"a.flac"}),
                          "oggenc.exe=2", ""};
        c.record.deleteSources = true;
        cases.push_back(std::move(c));
    }
    {
        // flac.exe, the decoder here, exits 1 on each source. The case checks that automatic
        // tagging still runs and the sources are kept.
        InterpreterCase c{"intermediate file whose decoder fails, then tags, delete skipped",
                          BaseRecord("LAME", {"a b.flac", "c.flac"}), "flac.exe=1", ""};
        c.record.transcodeMode = TranscodeMode::Intermediate;
        c.record.pipeSelected = false;
        // The chained assignment sets both flags to true.
        c.record.tagsEnabled = c.record.tagsTicked = true;
        c.record.tagSource = TagSource::Auto;
        c.record.deleteSources = true;
        c.record.folderText = root + "\\out\\";
        cases.push_back(std::move(c));
    }
    {
        // Tag values with /, &, %, parentheses, a quote, ^ and ! test how the tag switches are
        // quoted in the script.
        InterpreterCase c{"tags after encoding", BaseRecord("LAME", {"a b.wav"}), "", ""};
        c.record.tagsEnabled = c.record.tagsTicked = true;
        c.record.tagSource = TagSource::Custom;
        c.record.artist = "AC/DC & Friends";
        c.record.album = "100% (live)";
        c.record.comment = "it's ^great!";
        c.record.year = "1999";
        c.record.genre = "Rock";
        cases.push_back(std::move(c));
    }
    // FindByCodecName's result is dereferenced unchecked, so each of these names must be in the
    // catalogue.
    for (const char* gain : {"MP3Gain", "ReplayGain (for MPC)", "VorbisGain", "WaveGain"}) {
        const ToolEntry* tool = FindByCodecName(gain);
        const std::string ext(tool->gainPattern.substr(2));
        InterpreterCase c{std::string("input folder of ") + gain, BaseRecord(gain, {}), "", kOwnWildcards};
        // Input-folder mode on root\src\. The items here are only the files the driver creates in
        // that folder.
        c.record.inputBoxShown = c.record.inputFolderTicked = true;
        c.record.folderText = root + "\\src\\";
        c.record.optionsLine = "-a";
        c.record.items = {{root + "\\src\\", "x y." + ext}, {root + "\\src\\", "z." + ext}};  // sources to create
        cases.push_back(std::move(c));
    }
    {
        // IsWinXP changes the script header, which the last case's note describes as carrying
        // "chcp 1252 >nul".
        InterpreterCase c{"Windows XP header", BaseRecord("LAME", {"a b.wav"}), "", ""};
        c.record.os.IsWinXP = true;
        cases.push_back(std::move(c));
    }
    {
        InterpreterCase c{"pause at the end", BaseRecord("LAME", {"a b.wav"}), "",
                          "known: Wine's pause prompt is \"Press any key to continue...\", Windows' and ours "
                          "\"Press any key to continue . . . \""};
        // Without closeWhenDone the script ends in "pause", whose prompt the note covers.
        c.record.closeWhenDone = false;
        cases.push_back(std::move(c));
    }
    const std::vector<std::string> accents = {"Beyonc\xc3\xa9 - D\xc3\xa9j\xc3\xa0 vu.wav", "\xc3\x9c" "ber.wav"};
    {
        // This case and the next share sources and settings and differ only in IsWinXP, which
        // decides whether the header has the chcp line.
        InterpreterCase c{"non-ASCII names, no chcp line", BaseRecord("LAME", accents), "",
                          "measure: go.bat in Windows-1252, header without chcp"};
        c.record.deleteSources = true;
        cases.push_back(std::move(c));
    }
    {
        InterpreterCase c{"non-ASCII names, chcp 1252", BaseRecord("LAME", accents), "",
                          "measure: go.bat in Windows-1252, header with chcp 1252 >nul"};
        c.record.os.IsWinXP = true;
        c.record.deleteSources = true;
        cases.push_back(std::move(c));
    }
    return cases;
}

// Binary mode writes \r\n and non-ASCII bytes unchanged.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 is for wrong usage; 1 is for a refused record.
    if (argc != 3) {
        std::cerr << "Usage: interpreter_cases OUTPUT_FOLDER WORK_ROOT_AS_WINDOWS_PATH\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    // root must be set here, before Cases() builds any record.
    root = argv[2];
    int number = 0;
    for (const InterpreterCase& c : Cases()) {
        ++number;
        // Two-digit ids keep the folders in case order: case 7 gives "07" and case 12 gives "12".
        // A hundredth case would get "100".
        const std::string id = (number < 10 ? "0" : "") + std::to_string(number);
        const JobOutcome outcome = BuildJobScript(c.record);
        // The first refused record stops the run. Folders already written for earlier cases stay.
        if (outcome.Refused()) {
            std::cerr << c.name << ": refused: " << outcome.refusal->message << "\n";
            return 1;
        }
        const std::filesystem::path dir = output / id;
        std::filesystem::create_directories(dir);
        WriteBytes(dir / "name", c.name + "\n");
        WriteBytes(dir / "go.bat", outcome.scriptText + "\r\n");  // as WriteTextFile leaves it
        // A list file is written only for jobs that produce one, such as tagging or piped runs.
        if (!outcome.listFileText.empty()) WriteBytes(dir / "Filelist.txt", outcome.listFileText + "\r\n");
        std::string sources;
        // Sources are listed one name a line, without their folder, for the driver to create under
        // WORK\src.
        for (const JobItem& item : c.record.items) sources += item.name + "\n";
        WriteBytes(dir / "sources", sources);
        WriteBytes(dir / "exit", c.exitCodes + "\n");
        WriteBytes(dir / "note", c.note + "\n");
        std::string programs;
        // Every case folder gets the same list of default program names, under which the driver
        // places the logging program.
        for (const ToolEntry& tool : Catalogue()) programs += std::string(tool.defaultProgram) + "\n";
        WriteBytes(dir / "programs", programs);
    }
    return 0;
}
