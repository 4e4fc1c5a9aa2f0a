/*
 * Checks, before a job starts, that each program the job's outcome runs is present and that a
 * per-folder gain tool's input folder passes the album check, returning a Refusal to show or
 * nothing. CheckJobNeeds runs the program check first and reaches the folder check only when no
 * program is missing.
 */
#include "mainwindow/job_program_check.h"

#include <algorithm>

#include "jobscript/catalogue.h"
#include "jobscript/command_template.h"
#include "jobscript/tag_gain_commands.h"
#include "platform/folder_entries.h"

namespace cadenzor {

std::optional<Refusal> CheckJobPrograms(Platform& platform, const JobRecord& record, const JobOutcome& outcome) {
    for (const JobProgram& program : outcome.programs) {
        const ToolEntry* tool = FindByKey(program.toolKey);
        // A program whose key names no catalogue entry is not checked.
        if (tool == nullptr) continue;
        const std::string path(ProgramPath(record, tool->key));
        if (const auto missing = platform.MissingProgram(path, program.decodesOnly)) {
            // The refusal names the codec, or the tool's caption when it has no codec name.
            const std::string_view name = tool->codecName.empty() ? tool->caption : tool->codecName;
            return Refusal{std::string(name) + " needs " + *missing +
                               ", so the job was not started. Install it, or give its place in Locations.",
                           MessageIcon::Warning};
        }
    }
    return std::nullopt;
}

std::optional<Refusal> CheckGainFolder(Platform& platform, const JobRecord& record) {
    const ToolEntry* tool = FindByCodecName(record.codecName);
    // Only a per-folder gain tool with the input box ticked and a folder typed is checked.
    if (tool == nullptr || !tool->gainPerFolder || !record.inputFolderTicked || record.folderText.empty())
        return std::nullopt;
    std::string patterns(tool->gainPattern);
    // Spaces become semicolons, so "*.flac *.ogg" is listed as "*.flac;*.ogg".
    std::ranges::replace(patterns, ' ', ';');
    const std::vector<std::string> names = ListFolderEntries(platform, record.folderText, patterns);
    return CheckGainAlbum(*tool, record.folderText, names);
}

std::optional<Refusal> CheckJobNeeds(Platform& platform, const JobRecord& record, const JobOutcome& outcome) {
    if (auto refusal = CheckJobPrograms(platform, record, outcome)) return refusal;
    return CheckGainFolder(platform, record);
}

}  // namespace cadenzor
