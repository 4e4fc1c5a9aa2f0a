/*
 * Checks the values that go into tagging, Tag codec and gain-tool lines, and appends those lines
 * to a script. The Check functions return a Refusal for the first problem they meet and nothing
 * otherwise. The Append functions run the same checks as they write, and return either a Refusal
 * or nothing. The table kTagFields names JobRecord members through member pointers, so
 * ComposeTagSwitches and CheckTagFields walk the same fields in the same order. kTagLines picks
 * the tagger's line template by tag source for AppendTaggingStep.
 */
#include "jobscript/tag_gain_commands.h"

#include <algorithm>

#include "base/platform_captions.h"
#include "base/text_helpers.h"
#include "jobscript/catalogue.h"

namespace cadenzor {

namespace {

// A switch, the label its refusal names, and the JobRecord string it takes its value from.
struct TagField {
    std::string_view switchText;
    std::string_view label;
    std::string JobRecord::*value;
};

// Row order is the order of the switches on the tagger's line: album, artist, year, genre,
// comment.
constexpr TagField kTagFields[] = {
    {" --album ", "Album", &JobRecord::album},       {" --artist ", "Artist", &JobRecord::artist},
    {" --year ", "Year", &JobRecord::year},          {" --genre ", "Genre", &JobRecord::genre},
    {" --comment ", "Comment", &JobRecord::comment},
};

struct TagLineRow {
    TagSource source;
    std::string_view line;
};

// TagSource::None has no row here, so a job with it gets only the "echo." line from
// AppendTaggingStep.
constexpr TagLineRow kTagLines[] = {
    {TagSource::Auto, "{Q:tag} --auto{Tags} {Out}"},
    {TagSource::Custom, "{Q:tag} --auto --scheme \"{Scheme}\"{Tags} {Out}"},
    {TagSource::Copy, "{Q:tag} --fromfile {Src}{Tags} {Out}"},
};

// The script changes into the input folder with its first two characters
// as a line of their own; anything but a drive (or a share, whose line cmd
// merely rejects) would be run as a command there.
bool StartsWithDriveOrShare(std::string_view folder) { return StartsWithDrive(folder) || folder.starts_with("\\\\"); }

std::string QuotedItem(const JobItem& item) { return Quoted(EscapePercent(item.folder + item.name)); }

bool BreaksQuotingChar(char c) { return c == '"' || c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

std::optional<Refusal> CheckItem(const JobItem& item) {
    // Bad characters are checked first, and the message then names the whole path. Slashes are
    // refused only in the name, since the folder ends in "\" by rule.
    if (UnfitForPath(item.folder) || UnfitForPath(item.name)) return BadFileName(item.folder + item.name);
    if (std::ranges::any_of(item.name, [](char c) { return c == '\\' || c == '/'; }))
        return Refusal{"The file name \"" + item.name + "\" in the folder \"" + item.folder +
                           "\" contains \"\\\" or \"/\", which no Windows file name holds; the programs would "
                           "read it as a folder. Please rename the file.",
                       MessageIcon::Warning,
                       {item.folder}};
    return std::nullopt;
}

std::optional<Refusal> CheckTypedText(std::string_view what, std::string_view text) {
    const std::string named = std::string(what) + " \"" + std::string(text) + "\"";
    // An odd count means an unpaired quote: `a "b` holds one and is refused, while `"a" "b"` holds
    // four and passes.
    if (std::ranges::count(text, '"') % 2 != 0)
        return Refusal{named + " has a double quote without its partner, which would change what the rest of its "
                               "line does. Please add the missing double quote or remove the stray one.",
                       MessageIcon::Warning};
    // The explicit length 3 keeps the NUL in the set; a plain literal would stop before it and
    // search only CR and LF.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return Refusal{named + " contains a line break, which would start a command of its own. Please remove it.",
                       MessageIcon::Warning};
    return std::nullopt;
}

// One pass over the text: every listed name goes through here, and a search
// per character set would read each name several times.
bool UnfitForPath(std::string_view text) {
    // The quoting characters plus the two wildcards, tested in a single pass over the text.
    return std::ranges::any_of(text, [](char c) { return BreaksQuotingChar(c) || c == '*' || c == '?'; });
}

bool BreaksQuoting(std::string_view text) { return std::ranges::any_of(text, BreaksQuotingChar); }

Refusal BadFileName(const std::string& path) {
    return {"The file name \"" + path +
                "\" contains a double quote, a line break, * or ?, which a job script cannot pass on. "
                "Please rename the file.",
            MessageIcon::Warning,
            {path}};
}

Refusal BadFolder(const std::string& folder) {
    return {"The folder \"" + folder +
                "\" contains a double quote, a line break, * or ?, which a job script cannot pass on.",
            MessageIcon::Warning,
            {folder}};
}

std::string ComposeTagSwitches(const JobRecord& record, const ToolEntry& codec) {
    std::string switches;
    if (codec.taggerSkipsFormatCheck) switches += " --nocheck";
    for (const TagField& field : kTagFields) {
        // Reads the field through its member pointer; an empty field adds no switch at all.
        const std::string& value = record.*field.value;
        if (value.empty()) continue;
        switches += field.switchText;
        switches += Quoted(EscapePercent(value));
    }
    // Appended as typed, without quoting or escaping, which is why CheckTagFields passes this text
    // through CheckTypedText.
    if (record.otherTagOptionsTicked) switches += " " + record.otherTagOptions;
    return switches;
}

std::optional<Refusal> CheckTagFields(const JobRecord& record) {
    auto refuse = [](std::string_view label) {
        return Refusal{"The tag field \"" + std::string(label) +
                           "\" contains a double quote or a line break, which a job script cannot pass on "
                           "to the tagger.",
                       MessageIcon::Warning};
    };
    for (const TagField& field : kTagFields)
        if (BreaksQuoting(record.*field.value)) return refuse(field.label);
    // The scheme is checked only for Custom, because only the Custom template places it in the
    // line.
    if (record.tagSource == TagSource::Custom && BreaksQuoting(record.schemeText))
        return refuse("Custom filename scheme");
    if (record.otherTagOptionsTicked)
        if (auto refusal = CheckTypedText("The text of \"" + std::string(kCaptions.otherTaggerOptions) + "\"",
                                           record.otherTagOptions))
            return refusal;
    return std::nullopt;
}

void AppendTaggingStep(const CommandContext& context, std::string& script) {
    AppendLine(script, "echo.");
    // Looks the template up by its source field; a source without a row leaves the step at
    // "echo.".
    const auto row = std::ranges::find(kTagLines, context.record->tagSource, &TagLineRow::source);
    if (row == std::end(kTagLines)) return;
    ExpandTemplate(row->line, context, script);
    // ExpandTemplate writes only the line's text, so the line end is added here.
    script += kLineEnd;
}

std::optional<Refusal> AppendTagCodecLine(const CommandContext& context, std::string& script,
                                          std::string& listFile) {
    const JobRecord& record = *context.record;
    // An empty list is refused before anything is written to the script or the list file.
    if (record.items.empty()) return Refusal{std::string(kNothingToDo), MessageIcon::Warning};
    if (UnfitForPath(record.tempFolder)) return BadFolder(record.tempFolder);
    for (const JobItem& item : record.items) {
        if (auto refusal = CheckItem(item)) return refusal;
        // The tagger reads the list itself: the names stand as they are.
        listFile += Quoted(item.folder + item.name);
        listFile += kLineEnd;
    }
    script += QuotedProgram(record, "tag");
    script += ' ';
    script += context.opts;
    script += '@';
    // The line is the program, a space, the options, then "@" joined directly to the quoted path
    // of Filelist.txt in the temp folder. The temp folder's text ends in "\", so the name is
    // simply joined on.
    AppendLine(script, Quoted(EscapePercent(record.tempFolder) + "Filelist.txt"));
    return std::nullopt;
}

std::optional<Refusal> CheckGainAlbum(const ToolEntry& tool, std::string_view folder,
                                      std::span<const std::string> names) {
    const auto alone = [&](const std::string& name) {
        // The extension is lowercased, so ".MP3" matches a lowercase entry; a name with no
        // extension never counts as alone.
        const std::string extension = LowerAscii(std::string(SplitFileName(name).extension));
        return !extension.empty() &&
               std::ranges::find(tool.gainAloneExtensions, extension) != tool.gainAloneExtensions.end();
    };
    const auto aloneCount = std::ranges::count_if(names, alone);
    // With three names, zero or three "alone" ones pass, while one or two mean a mix and are
    // refused.
    if (aloneCount == 0 || aloneCount == std::ssize(names)) return std::nullopt;
    // Appended, not "." + string: GCC 12 warns falsely of overlapping copies
    // in a literal put before a temporary string (-Wrestrict).
    std::string mixed = ".";
    // The message names only the first of the tool's gainAloneExtensions.
    mixed += tool.gainAloneExtensions.front();
    return Refusal{"The folder \"" + std::string(folder) + "\" mixes " + mixed + " files with files of other "
                       "formats, and " + std::string(tool.codecName) + " takes a folder as one album, which it "
                       "cannot measure across these formats. Please put the " + mixed + " files in a folder of "
                       "their own.",
                   MessageIcon::Warning,
                   {std::string(folder)}};
}

namespace {

// The listed items grouped by folder, folders in the order they first appear.
std::vector<std::vector<const JobItem*>> ItemsByFolder(const std::vector<JobItem>& items) {
    std::vector<std::vector<const JobItem*>> folders;
    for (const JobItem& item : items) {
        // Each group is created holding the item that started it, so front() always exists and
        // gives the group's folder.
        const auto same = std::ranges::find_if(folders, [&](const auto& group) { return group.front()->folder == item.folder; });
        if (same == folders.end()) folders.push_back({&item});
        else same->push_back(&item);
    }
    return folders;
}

std::optional<Refusal> AppendGainListLine(const CommandContext& context, const std::vector<const JobItem*>& items,
                                          std::string& script) {
    // Every item in the group shares one folder, so the first item's folder names the album in the
    // refusal.
    if (context.codec->gainPerFolder) {
        std::vector<std::string> names;
        for (const JobItem* item : items) names.push_back(item->name);
        if (auto refusal = CheckGainAlbum(*context.codec, items.front()->folder, names)) return refusal;
    }
    script += context.prog;
    script += context.opts;
    for (const JobItem* item : items) {
        // Each item is checked as it is written. Every name is followed by a blank, so the line
        // ends in one blank before its line end.
        if (auto refusal = CheckItem(*item)) return refusal;
        script += QuotedItem(*item);
        script += ' ';
    }
    script += kLineEnd;
    return std::nullopt;
}

// The quoted patterns of the input folder, one per blank-separated pattern.
std::string FolderPatterns(const std::string& folder, std::string_view patterns) {
    std::string quoted;
    for (std::size_t start = 0; start < patterns.size();) {
        // Patterns are split at single blanks. With folder F, "*.mp3 *.ogg" gives the quoted
        // F*.mp3 and F*.ogg, with a blank between them.
        const std::size_t end = std::min(patterns.find(' ', start), patterns.size());
        if (!quoted.empty()) quoted += ' ';
        quoted += Quoted(folder + std::string(patterns.substr(start, end - start)));
        // When the last pattern ends at the text's end, start passes size() and the loop stops.
        start = end + 1;
    }
    return quoted;
}

}  // namespace

std::optional<Refusal> AppendGainLines(const CommandContext& context, std::string& script) {
    const JobRecord& record = *context.record;
    const ToolEntry& tool = *context.codec;
    // Without the input-folder tick the listed files are used; with it, the typed folder is used
    // instead.
    if (!record.inputFolderTicked) {
        if (record.items.empty()) return Refusal{std::string(kNothingToDo), MessageIcon::Warning};
        if (!tool.gainPerFolder) {
            std::vector<const JobItem*> all;
            for (const JobItem& item : record.items) all.push_back(&item);
            return AppendGainListLine(context, all, script);
        }
        // One album per folder: one line each.
        for (const auto& folder : ItemsByFolder(record.items))
            if (auto refusal = AppendGainListLine(context, folder, script)) return refusal;
        return std::nullopt;
    }
    // An empty folder gets an Information icon rather than a Warning, unlike the other refusals
    // here.
    if (record.folderText.empty()) return Refusal{"Please select an input directory", MessageIcon::Information};
    if (UnfitForPath(record.folderText)) return BadFolder(record.folderText);
    // The escaped form goes into quoted script text. The raw folderText is kept for the drive test
    // and the two-character drive line.
    const std::string folder = EscapePercent(record.folderText);
    // The other gain tools take the folder in the quoted patterns.
    if (!tool.gainRunsInFolder) {
        AppendLine(script, context.prog + context.opts + FolderPatterns(folder, tool.gainPattern));
        return std::nullopt;
    }
    // Required because the line below writes the folder's first two characters as a command of
    // their own.
    if (!StartsWithDriveOrShare(record.folderText))
        return Refusal{"The input folder \"" + record.folderText +
                           "\" does not start with a drive such as C: or with \\\\, which the job script needs to "
                           "change into it. Please give the folder's full path.",
                       MessageIcon::Warning,
                       {record.folderText}};
    // A program named without a drive is found through the path once the
    // current folder has moved to the input folder.
    if (ProgramPath(record, tool.key).find(':') == std::string_view::npos) {
        // The Windows 95, 98 and ME facts together quote the appended folder; every other system
        // gets it unquoted.
        const bool win9x = record.os.IsWin95 || record.os.IsWin98OrLater || record.os.IsWinME;
        const std::string appFolder = EscapePercent(record.appFolder);
        AppendLine(script, "path=%path%;" + (win9x ? Quoted(appFolder) : appFolder));
    }
    // "D:\Music\" gives the line "D:", which switches the drive before the cd line.
    AppendLine(script, record.folderText.substr(0, 2));
    AppendLine(script, "cd " + Quoted(folder));
    // The pattern stands unquoted and without a folder here, because the current folder is already
    // the input folder.
    AppendLine(script, context.prog + context.opts + std::string(tool.gainPattern));
    return std::nullopt;
}

}  // namespace cadenzor
