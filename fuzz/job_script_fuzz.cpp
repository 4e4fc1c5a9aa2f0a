// Builds jobs from arbitrary records and file names, reads each accepted
// script back with the interpreter's own percent expansion and line parser,
// and checks what its lines may touch: a del names the block's own source
// (only once every program of the block has been checked) or a file the block
// itself wrote, and every quoted path lies in the output folder, a listed
// source's folder or the temporary folder. Program paths and the
// executable's folder are the user's own choice and are left aside.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/interpreter.h"
#include "cmd/line_parser.h"
#include "cmd/percent_expansion.h"
#include "jobscript/build_job_script.h"
#include "jobscript/catalogue.h"
#include "jobscript/job_files.h"
#include "jobscript/job_script_parts.h"
#include "journal/job_plan.h"

namespace {

using namespace cadenzor;

constexpr std::string_view kSeparator =
    "echo -------------------------------------------------------------------------------";
constexpr std::string_view kCheck = "if errorlevel 1 goto error";
constexpr std::string_view kSourceDelete = "if errorlevel 0 del ";

const char* const kFolders[] = {"C:\\M\\", "D:\\O\\", "c:\\m\\", "D:\\", "Z:\\home\\u\\", "C:\\M 5%\\", "C:\\a&b\\"};
const char* const kExtensions[] = {"wav", "cda", "raw", "mp3", "mp2", "ogg", "flac", "mpc", "mp+", "ape", "wv",
                                   "tta", "spx", "aac", "mp4", "m4a", "ofr", "ofs", "shn", "la",  "pac", "MP3"};

[[noreturn]] void Fail(const std::string& why, const JobRecord& record, const std::string& script) {
    std::cerr << "job script fault: " << why << "\ncodec: " << record.codecName << "\nscript:\n" << script << "\n";
    std::abort();
}

// The user's options, program paths and tagger options go into the script
// as typed: quoted text in them is no path of the job's, and an operator or
// percent sign there is the user's to mean.
constexpr std::string_view kCmdSpecials = "\"&|<>^%()";

bool UserTextIsPlain(const JobRecord& record) {
    const auto plain = [](std::string_view text) { return text.find_first_of(kCmdSpecials) == std::string_view::npos; };
    return plain(record.optionsLine) && plain(record.otherTagOptions) &&
           std::ranges::all_of(record.programPaths, [&](const auto& entry) { return plain(entry.second); });
}

// Mostly plain text, so that the checks that need it run often.
std::string UserText(FuzzedDataProvider& in, std::size_t maxLength) {
    std::string text = in.ConsumeRandomLengthString(maxLength);
    if (in.ConsumeBool())
        std::ranges::replace_if(text, [](char c) { return kCmdSpecials.find(c) != std::string_view::npos; }, 'x');
    return text;
}

std::string Folder(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return in.PickValueInArray(kFolders);
    std::string folder = NormaliseFolderText(in.ConsumeRandomLengthString(16));
    return folder.empty() ? std::string("C:\\M\\") : folder;
}

JobRecord RecordFrom(FuzzedDataProvider& in) {
    JobRecord record;
    const auto catalogue = Catalogue();
    const ToolEntry& tool = catalogue[in.ConsumeIntegralInRange<std::size_t>(0, catalogue.size() - 1)];
    record.codecName = tool.codecName.empty() ? in.ConsumeRandomLengthString(8) : std::string(tool.codecName);
    record.optionsLine = UserText(in, 12);
    const int count = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
        JobItem item{Folder(in), in.ConsumeRandomLengthString(10)};
        if (in.ConsumeBool()) item.name += "." + std::string(in.PickValueInArray(kExtensions));
        record.items.push_back(std::move(item));
    }
    record.folderText = in.ConsumeBool() ? std::string() : Folder(in);
    record.inputBoxShown = in.ConsumeBool();
    record.inputFolderTicked = in.ConsumeBool();
    record.deleteSources = in.ConsumeBool();
    record.tagsEnabled = in.ConsumeBool();
    record.tagsTicked = in.ConsumeBool();
    record.closeWhenDone = in.ConsumeBool();
    record.transcodeMode = in.ConsumeBool() ? TranscodeMode::Intermediate : TranscodeMode::Pipe;
    record.pipeSelected = in.ConsumeBool();
    // Tag field values are quoted text, not paths; their quoting has checks of its own.
    record.tagSource = in.PickValueInArray({TagSource::None, TagSource::Auto, TagSource::Copy});
    record.otherTagOptionsTicked = in.ConsumeBool();
    record.otherTagOptions = UserText(in, 8);
    for (int i = in.ConsumeIntegralInRange(0, 2); i > 0; --i) {
        const ToolEntry& other = catalogue[in.ConsumeIntegralInRange<std::size_t>(0, catalogue.size() - 1)];
        record.programPaths[std::string(other.key)] = UserText(in, 12);
    }
    record.posix = in.ConsumeBool();
    record.os.IsWinXP = in.ConsumeBool();
    record.os.IsWin98OrLater = in.ConsumeBool();
    record.appFolder = "C:\\App";
    record.tempFolder = "C:\\Tmp\\";
    return record;
}

// The double-quoted pieces of a command, quotes removed.
std::vector<std::string> QuotedPieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t open = text.find('"'); open != std::string_view::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        pieces.emplace_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return pieces;
}

// The file directly in the folder, or the folder itself (a move target).
bool LiesIn(std::string_view path, std::string_view folder) {
    if (folder.empty()) return false;
    if (path.size() + 1 == folder.size() && folder.starts_with(path)) return true;
    if (!path.starts_with(folder)) return false;
    return path.substr(folder.size()).find_first_of("\\/") == std::string_view::npos;
}

class ScriptReader {
public:
    ScriptReader(const JobRecord& record, const std::string& script)
        : record_(record), script_(script), files_(JobFiles(record)), plain_(UserTextIsPlain(record)) {}

    void Read() {
        for (std::size_t start = 0; start < script_.size();) {
            const std::size_t end = script_.find("\r\n", start);
            if (end == std::string::npos) Fail("a line without CR LF", record_, script_);
            const std::string_view raw = std::string_view(script_).substr(start, end - start);
            start = end + 2;
            if (std::ranges::count(raw, '"') % 2 != 0) Fail("unpaired quotes: " + std::string(raw), record_, script_);
            if (raw == kSeparator && files_.size() > 1) {
                NextBlock();
                continue;
            }
            if (!plain_) continue;
            const std::string line = cmd::ExpandPercents(raw, [](std::string_view) { return std::nullopt; });
            const cmd::ParsedLine parsed = cmd::ParseLine(line);
            if (!parsed.error.empty()) Fail("a line cmd cannot parse: " + line, record_, script_);
            if (parsed.pipelines.size() > 1) Fail("several commands on one line: " + line, record_, script_);
            for (const cmd::Pipeline& pipeline : parsed.pipelines) {
                for (const cmd::SimpleCommand& command : pipeline.commands) {
                    for (const cmd::Redirection& redirection : command.redirections)
                        if (redirection.target != "nul") Fail("a redirection: " + line, record_, script_);
                    ReadCommand(command.text);
                }
            }
        }
        if (!plain_) return;
        if (files_.size() == 1) NextBlock();
        if (block_ != files_.size()) Fail("not one block per item", record_, script_);
    }

private:
    void NextBlock() {
        if (plain_ && record_.deleteSources && !sourceDeleted_) Fail("a block that does not delete its source", record_, script_);
        ++block_;
        unchecked_ = false;
        sourceDeleted_ = false;
    }

    // With "Delete source files" ticked each program's errorlevel must be
    // checked before the next program runs (a pipe runs two at once). A job
    // without file blocks (the tagger, the gain tools, one line per folder
    // for loudgain) deletes nothing.
    void ProgramRan() {
        if (record_.deleteSources && !files_.empty() && unchecked_)
            Fail("a program whose errorlevel goes unchecked", record_, script_);
        unchecked_ = true;
        checked_ = false;
    }

    const ItemFiles* Block() const { return block_ < files_.size() ? &files_[block_] : nullptr; }

    void ReadCommand(std::string_view text) {
        const std::vector<std::string> quoted = QuotedPieces(text);
        std::size_t firstPath = 0;
        if (text == kCheck) {
            unchecked_ = false;
            checked_ = true;
            return;
        }
        if (text.starts_with(kSourceDelete)) {
            const ItemFiles* block = Block();
            if (block == nullptr || !record_.deleteSources || quoted.size() != 1 || quoted[0] != block->source)
                Fail("a source delete of something else: " + std::string(text), record_, script_);
            if (unchecked_ || !checked_) Fail("a source deleted before its block's checks", record_, script_);
            sourceDeleted_ = true;
            return;
        }
        if (text.starts_with("del ") || text.starts_with("move ")) {
            const ItemFiles* block = Block();
            if (block == nullptr || quoted.empty() ||
                std::ranges::find(block->temporaries, quoted[0]) == block->temporaries.end())
                Fail("a del or move of a file the block did not write: " + std::string(text), record_, script_);
            if (text.starts_with("move ")) ProgramRan();
        } else if (text.starts_with('"')) {
            ProgramRan();
            firstPath = record_.codecName == "QuickTime" ? 2 : 1;  // the programs
        } else if (text.starts_with("cd ")) {
            if (quoted.size() == 1 && quoted[0] == record_.appFolder) return;
        } else if (text.starts_with("echo") || text.starts_with("path=")) {
            return;  // prints, or names the executable's folder
        } else if (!quoted.empty()) {
            Fail("an unexpected line: " + std::string(text), record_, script_);
        }
        for (std::size_t i = firstPath; i < quoted.size(); ++i) CheckPath(quoted[i], text);
    }

    void CheckPath(const std::string& path, std::string_view text) const {
        if (LiesIn(path, record_.folderText) || LiesIn(path, record_.tempFolder)) return;
        for (const JobItem& item : record_.items)
            if (LiesIn(path, item.folder)) return;
        Fail("a path outside the job's folders: \"" + path + "\" in " + std::string(text), record_, script_);
    }

    const JobRecord& record_;
    const std::string& script_;
    const std::vector<ItemFiles> files_;
    const bool plain_;  // only then is every line's shape the builder's own
    std::size_t block_ = 0;
    bool unchecked_ = false;  // a program ran since the last check
    bool checked_ = false;    // a check followed the last program
    bool sourceDeleted_ = false;
};

}  // namespace

// A path as the script writes it: "%" doubled, so that cmd does not expand it.
std::string Doubled(const std::string& path) {
    std::string text;
    for (const char c : path) text += c == '%' ? std::string("%%") : std::string(1, c);
    return text;
}

// What decides whether an output is up to date leaves the delete guard
// out: the same job with "Delete source files" the other way has the same
// command digests, and a file listed alone (the others skipped) the one it
// had among them.
void CheckCommandDigests(const JobRecord& record, const std::string& script, const journal::JobPlan& plan) {
    JobRecord toggled = record;
    toggled.deleteSources = !record.deleteSources;
    const JobOutcome other = BuildJobScript(toggled);
    if (!other.Refused() && BlockCommandDigests(other.scriptText) != BlockCommandDigests(script))
        Fail("\"Delete source files\" changes a block's command digest", record, script);
    JobRecord alone = record;
    alone.items = {record.items.back()};
    const JobOutcome single = BuildJobScript(alone);
    if (!single.Refused() && BlockCommandDigests(single.scriptText) != std::vector{plan.blocks.back().command})
        Fail("a file listed alone has another command digest", record, script);
}

// The journal Go writes for the script names its blocks one by one, each
// with its own source, and reads back as it was written.
void CheckJournal(const JobRecord& record, const std::string& script) {
    const std::vector<ItemFiles> files = JobFiles(record);
    const journal::JobPlan plan = journal::PlanFor(files, script);
    const std::optional<journal::Journal> read = journal::ReadJournal(journal::PlanText(plan));
    if (!read || !read->planned || read->plan.blocks.size() != plan.blocks.size() ||
        read->plan.scriptDigest != plan.scriptDigest)
        Fail("the journal does not read back", record, script);
    if (files.empty()) return;
    const std::vector<std::string> lines = cmd::SplitScriptLines(script);
    const std::optional<JobScriptParts> parts = SplitJobScript(lines);
    if (!parts || parts->blockEnds.size() != plan.blocks.size())
        Fail("the journal's blocks are not the script's", record, script);
    for (std::size_t block = 0; block < plan.blocks.size(); ++block) {
        const journal::BlockPlan& planned = plan.blocks[block];
        if (read->plan.blocks[block].source != planned.source || read->plan.blocks[block].outputs != planned.outputs)
            Fail("a block's files do not read back", record, script);
        if (planned.outputs.empty() && !planned.temporaries.empty())
            Fail("a block that writes only files it takes away again", record, script);
        bool named = false;
        for (std::size_t line = parts->BlockStart(block); line < parts->blockEnds[block]; ++line) {
            for (const std::string& piece : QuotedPieces(lines[line])) named = named || piece == Doubled(planned.source);
        }
        if (!named) Fail("a block does not name its journal's source", record, script);
        if (planned.command.empty()) Fail("a block has no command digest", record, script);
    }
    CheckCommandDigests(record, script, plan);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const JobRecord record = RecordFrom(in);
    const JobOutcome outcome = BuildJobScript(record);
    if (outcome.Refused()) return 0;
    ScriptReader(record, outcome.scriptText).Read();
    CheckJournal(record, outcome.scriptText);
    return 0;
}
