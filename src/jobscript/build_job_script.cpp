#include "jobscript/build_job_script.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "jobscript/catalogue.h"
#include "jobscript/command_tables.h"
#include "jobscript/command_template.h"
#include "jobscript/file_blocks.h"
#include "jobscript/job_files.h"
#include "jobscript/job_script_parts.h"
#include "jobscript/tag_gain_commands.h"

namespace cadenzor {

namespace {

// The command interpreter reads at most this many characters of a line.
constexpr std::size_t kMaxLineLength = 8191;

bool OnWin9xOrNT4(const OsFacts& os) { return os.IsWinNT4 || os.IsWin95 || os.IsWin98OrLater || os.IsWinME; }

// The code page the console is switched to before the names are read, or 0
// for none. Vista and later read a batch file in the console's OEM code page,
// so a known ANSI code page is set on every NT system from 2000 on (the six
// tests all fail past XP); unknown, 1252 as of old on 2000 and XP only.
unsigned ConsoleCodePage(const JobRecord& record) {
    const OsFacts& os = record.os;
    if (record.ansiCodePage != 0 && !OnWin9xOrNT4(os)) return record.ansiCodePage;
    return os.IsWinXP || os.IsWin2000 ? 1252 : 0;
}

// Whether a path names the listed file, without regard to case as Windows
// compares names.
bool NamesItem(std::string_view path, const JobItem& item) {
    if (path.size() != item.folder.size() + item.name.size()) return false;
    const auto same = [](char a, char b) { return LowerAscii(a) == LowerAscii(b); };
    return std::equal(item.folder.begin(), item.folder.end(), path.begin(), same) &&
           std::equal(item.name.begin(), item.name.end(), path.begin() + item.folder.size(), same);
}

std::string MoveLine(const JobItem& item, const FilePaths& paths) {
    const std::string& folder = paths.target;
    // A drive's root stands unquoted; any other three characters are no
    // root and could hold an operator, so they are quoted like a folder.
    const bool driveRoot = folder.size() == 3 && StartsWithDrive(folder);
    const std::string target =
        driveRoot ? EscapePercent(folder) : Quoted(EscapePercent(folder.substr(0, folder.size() - 1)));
    return std::string(kLineEnd) + "move " + Quoted(EscapePercent(WavBesideSource(item, paths))) + " " + target;
}

bool IsProgramLine(std::string_view line) { return line.starts_with('"') || line.starts_with("move "); }

// The errorlevel is only the last program's, so a source may be deleted
// only when each program line of its block is followed by its own check.
// The intermediate WAV's del line stays before the check that follows the
// encoder, so that a failed encode leaves no WAV behind; del and echo leave
// the errorlevel alone. The block ends checked.
void CheckEveryProgram(std::string& script, std::size_t blockStart) {
    const std::string block = script.substr(blockStart);
    script.resize(blockStart);
    bool unchecked = false;
    for (std::size_t start = 0; start < block.size();) {
        const std::size_t end = block.find(kLineEnd, start);
        const std::string_view line = std::string_view(block).substr(start, end - start);
        if (unchecked && !line.starts_with("del ")) {
            AppendLine(script, kErrorCheckLine);
            unchecked = false;
        }
        AppendLine(script, line);
        unchecked = unchecked || IsProgramLine(line);
        start = end + kLineEnd.size();
    }
    if (unchecked) AppendLine(script, kErrorCheckLine);
}

void AppendTemplateLine(std::string_view pattern, const CommandContext& context, std::string& script) {
    ExpandTemplate(pattern, context, script);
    script += kLineEnd;
}

// A pipe's errorlevel is the encoder's alone: a decoder that fails on a
// corrupt source goes unnoticed, and the source would be deleted.
Refusal PipeWouldDeleteBlindly(const JobItem& item) {
    const std::string source = item.folder + item.name;
    return Inform("\"" + source +
                  "\" would be transcoded through a pipe, where a failing decoder goes unnoticed, and then "
                  "deleted. Please choose \"Use intermediate wav files when transcoding\" in Options, or untick "
                  "\"Delete source files\".",
                  {source});
}

// The transcoding lines; clears tagging when the tagging step may not follow.
std::optional<Refusal> AppendTranscode(const CommandContext& context, const JobItem& item, const std::string& ext,
                                       bool& tagging, std::string& script) {
    const JobRecord& record = *context.record;
    const std::string_view codec = record.codecName;
    const TranscodeRow* encoder = FindTranscodeRow(codec, ext);
    const SourceDecodeRow* decoder = FindSourceDecodeRow(ext, codec);
    if (record.transcodeMode == TranscodeMode::Intermediate) {
        AppendTemplateLine(decoder->wavDecode, context, script);
        AppendTemplateLine(encoder->intermediateLine, context, script);
        AppendLine(script, "del " + context.wav);
        return std::nullopt;
    }
    if (const std::string_view refusal = PipeRefusal(codec); !refusal.empty()) return Inform(std::string(refusal));
    if (const std::string_view refusal = PosixPipeRefusal(codec, ext); record.posix && !refusal.empty()) {
        return Inform(std::string(refusal));
    }
    if (encoder->readsSourceDirectly) {
        tagging = false;
        AppendTemplateLine(encoder->pipePart, context, script);
        return std::nullopt;
    }
    if (record.deleteSources) return PipeWouldDeleteBlindly(item);
    ExpandTemplate(decoder->pipeDecode, context, script);
    script += " | ";
    AppendTemplateLine(encoder->pipePart, context, script);
    return std::nullopt;
}

class ScriptBuilder {
public:
    ScriptBuilder(const JobRecord& record, const ToolEntry& codec) : record_(record), codec_(codec) {
        context_.record = &record;
        context_.codec = &codec;
        outputExtension_ = OutputExtension(codec, record.optionsLine);
        const bool fixedOptions = !codec.fixedOptionsText.empty();
        if (!fixedOptions && !record.optionsLine.empty()) context_.opts = record.optionsLine + " ";
        if (!codec.launcher.empty()) context_.prog = QuotedProgram(record, codec.launcher) + " ";
        context_.prog += QuotedProgram(record, codec.key) + " ";
        // The lines of an encoding or decoding block depend on the job only.
        if (const CommandRow* row = FindCommandRow(EncodingRows(), record)) encodeLines_ = TemplateFor(*row, record);
        if (const CommandRow* row = FindCommandRow(DecodingRows(), record)) decodeLines_ = TemplateFor(*row, record);
    }

    JobOutcome Build() {
        JobOutcome outcome;
        if (auto refusal = Compose(outcome)) {
            outcome = {};
            outcome.refusal = std::move(refusal);
            return outcome;
        }
        outcome.programs.push_back({std::string(codec_.key), onlyDecodes_});
        if (!codec_.launcher.empty()) outcome.programs.push_back({std::string(codec_.launcher), false});
        for (const auto& [tool, quoted] : context_.ProgramsUsed()) {
            if (tool == codec_.key) continue;
            // Another program's lines decode a source, or tag an output.
            const ToolEntry* entry = FindByKey(tool);
            outcome.programs.push_back({tool, entry && entry->role != ToolRole::Tagger});
        }
        return outcome;
    }

private:
    std::optional<Refusal> Compose(JobOutcome& outcome) {
        std::string& script = outcome.scriptText;
        if (record_.tagsTicked) {
            if (record_.tagsEnabled)
                if (auto refusal = CheckTagFields(record_)) return refusal;
            context_.tagSwitches = ComposeTagSwitches(record_, codec_);
            context_.scheme = EscapePercent(record_.schemeText);
        }
        if (auto refusal = AppendHeader(script)) return refusal;
        std::optional<Refusal> refusal;
        if (codec_.role == ToolRole::Tagger)
            refusal = AppendTagCodecLine(context_, script, outcome.listFileText);
        else if (codec_.role == ToolRole::GainTool)
            refusal = AppendGainLines(context_, script);
        else
            refusal = AppendFileBlocks(script);
        if (refusal) return refusal;
        if (auto refusal = CheckTypedTexts()) return refusal;
        AppendFooter(script);
        return CheckLineLengths(script);
    }

    // The options line and every program path the lines use go into the
    // script as typed.
    std::optional<Refusal> CheckTypedTexts() const {
        if (!context_.opts.empty())
            if (auto refusal = CheckTypedText("The options line", record_.optionsLine)) return refusal;
        std::vector<std::string_view> tools;
        if (!codec_.launcher.empty()) tools.push_back(codec_.launcher);
        tools.push_back(codec_.key);
        for (const auto& [tool, quoted] : context_.ProgramsUsed()) tools.push_back(tool);
        for (std::string_view tool : tools)
            if (auto refusal = CheckTypedText("The program path", ProgramPath(record_, tool))) return refusal;
        return std::nullopt;
    }

    std::optional<Refusal> AppendHeader(std::string& script) {
        if (UnfitForPath(record_.appFolder)) return BadFolder(record_.appFolder);
        const OsFacts& os = record_.os;
        AppendLine(script, "@echo off");
        if (const unsigned page = ConsoleCodePage(record_)) {
            AppendLine(script, "chcp " + std::to_string(page) + " >nul");
            AppendLine(script, "title " + record_.codecName);
        }
        AppendLine(script, record_.appFolder.substr(0, 2));
        AppendLine(script, "cd " + Quoted(EscapePercent(record_.appFolder)));
        if (OnWin9xOrNT4(os)) AppendLine(script, "win2dos go.bat");
        return std::nullopt;
    }

    void AppendFooter(std::string& script) {
        if (codec_.runsHidden) return;  // no console to keep open
        const bool old = OnWin9xOrNT4(record_.os);
        if (!old && !record_.closeWhenDone) AppendLine(script, "pause");
        if (old && record_.closeWhenDone) AppendLine(script, "cls");
    }

    std::optional<Refusal> AppendFileBlocks(std::string& script) {
        if (record_.items.empty()) return Warn(std::string(kNothingToDo));
        if (UnfitForPath(record_.folderText)) return BadFolder(record_.folderText);
        for (std::size_t i = 0; i < record_.items.size(); ++i) {
            const std::size_t before = script.size();
            if (auto refusal = AppendFileBlock(record_.items[i], script)) return refusal;
            // Blocks are alike in size: one reservation from the first keeps
            // a long list from copying the script over and over.
            if (i == 0) script.reserve(before + (script.size() - before + 32) * record_.items.size() + 64);
        }
        return std::nullopt;
    }

    std::optional<Refusal> AppendFileBlock(const JobItem& item, std::string& script) {
        if (auto refusal = CheckItem(item)) return refusal;
        BlockChoice choice = ChooseBlock(record_, codec_, item);
        if (choice.refusal) return choice.refusal;

        const FilePaths paths = PathsOf(record_, outputExtension_, item, choice);
        const bool writesOutput = choice.kind == BlockKind::Encode || choice.kind == BlockKind::LameReencode ||
                                  choice.kind == BlockKind::Transcode;
        if (writesOutput && NamesItem(paths.out, item))
            return Warn("The output file \"" + paths.out +
                            "\" would overwrite its own source. Please choose an output folder.",
                        {paths.out});
        AssignQuotedEscaped(context_.src, {item.folder, item.name});
        AssignQuotedEscaped(context_.out, {paths.out});
        AssignQuotedEscaped(context_.wav, {paths.wav});
        context_.name.clear();
        AppendEscapedPercent(context_.name, item.name);
        context_.moveLine =
            MovesWavFromBesideSource(record_, codec_, choice) ? MoveLine(item, paths) : std::string();
        const std::size_t blockStart = script.size();

        onlyDecodes_ = onlyDecodes_ && (choice.kind == BlockKind::SelectedDecode || choice.kind == BlockKind::OwnDecode);
        switch (choice.kind) {
            case BlockKind::Encode:
                AppendTemplateLine(encodeLines_, context_, script);
                break;
            case BlockKind::SelectedDecode:
            case BlockKind::OwnDecode:
                AppendTemplateLine(decodeLines_, context_, script);
                break;
            case BlockKind::LameReencode:
                AppendTemplateLine("{Prog}{Opts}{Src} {Out}", context_, script);
                break;
            case BlockKind::Transcode:
                if (auto refusal = AppendTranscode(context_, item, choice.extension, choice.tagging, script))
                    return refusal;
                break;
        }
        if (choice.tagging && record_.tagsEnabled && record_.tagsTicked) AppendTaggingStep(context_, script);
        if (record_.deleteSources) {
            CheckEveryProgram(script, blockStart);
            script += kDeleteSourceLine;
            AppendLine(script, context_.src);
            AppendLine(script, kErrorLabelLine);
        }
        if (record_.items.size() > 1) AppendLine(script, kSeparatorLine);
        return std::nullopt;
    }

    std::optional<Refusal> CheckLineLengths(const std::string& script) const {
        std::size_t start = 0;
        while (start < script.size()) {
            const std::size_t end = script.find(kLineEnd, start);
            if (end - start > kMaxLineLength) {
                if (codec_.role == ToolRole::GainTool)
                    return Warn("The file list is too long for one " + record_.codecName +
                                " command line (the command interpreter reads at most 8191 characters "
                                "of a line). Please tick \"Input dir:\" and process the folder instead.");
                return Warn(
                    "A line of this job would be longer than the 8191 characters the command interpreter "
                    "can read. Please use shorter file or folder names.");
            }
            start = end + kLineEnd.size();
        }
        return std::nullopt;
    }

    const JobRecord& record_;
    const ToolEntry& codec_;
    CommandContext context_;
    std::string_view outputExtension_;
    std::string_view encodeLines_;
    std::string_view decodeLines_;
    // Whether every block the codec's program runs in decodes; the gain
    // tools and the tagger have no blocks, and decode nothing.
    bool onlyDecodes_ = codec_.role != ToolRole::GainTool && codec_.role != ToolRole::Tagger;
};

}  // namespace

JobOutcome BuildJobScript(const JobRecord& record) {
    const ToolEntry* codec = FindByCodecName(record.codecName);
    if (codec == nullptr) {
        JobOutcome outcome;
        outcome.refusal = record.codecName.empty()
                              ? Warn("Please choose a codec first.")
                              : Warn("\"" + record.codecName + "\" is not a codec that Cadenzor knows.");
        return outcome;
    }
    return ScriptBuilder(record, *codec).Build();
}

std::string NormaliseFolderText(const std::string& typed) {
    std::string folder = TrimAll(typed);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

std::vector<std::string> IntermediateWavFiles(const JobRecord& record) {
    std::vector<std::string> files;
    for (const ItemFiles& item : JobFiles(record)) files.insert(files.end(), item.temporaries.begin(), item.temporaries.end());
    return files;
}

}  // namespace cadenzor
