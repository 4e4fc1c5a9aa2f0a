#pragma once

// Tagging the output files, the Tag codec over a list file, and the gain tools.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "jobscript/command_template.h"
#include "jobscript/job_record.h"

namespace cadenzor {

// The tagger switches of a job: " --nocheck" for the codecs that need it,
// the typed tag fields, and the other tagger options when ticked.
std::string ComposeTagSwitches(const JobRecord& record, const ToolEntry& codec);

// A refusal when a tag field that goes into the script breaks its quoting.
std::optional<Refusal> CheckTagFields(const JobRecord& record);

// "echo." and the tag line for one output file.
void AppendTaggingStep(const CommandContext& context, std::string& script);

// The Tag codec's line; the list file of quoted paths goes to listFile.
std::optional<Refusal> AppendTagCodecLine(const CommandContext& context, std::string& script,
                                          std::string& listFile);

// A gain tool's line over the listed files (a line per folder for a tool
// that takes each folder as one album), or its lines over the input folder.
std::optional<Refusal> AppendGainLines(const CommandContext& context, std::string& script);

// Why a gain tool cannot take these files of one folder as one album: they
// mix its gainAloneExtensions with other formats. Nothing when they don't.
std::optional<Refusal> CheckGainAlbum(const ToolEntry& tool, std::string_view folder,
                                      std::span<const std::string> names);

// A refusal when a value that goes between double quotes holds a double
// quote, CR, LF or NUL, which would break the quoting of its line.
bool BreaksQuoting(std::string_view text);
// Folders and file names also must not hold * or ?, which no Windows name
// has and which the programs would take as wildcards.
bool UnfitForPath(std::string_view text);
// Text the user typed that goes into a line as it is (an options line, the
// other tagger options, a program path): an odd number of double quotes
// turns the quoting of everything after it inside out, so that file names
// would be read as commands, and a line break would start a command of its
// own. "what" names the text in the message.
std::optional<Refusal> CheckTypedText(std::string_view what, std::string_view text);
// Refuses a listed file whose name or folder cannot be passed on as it is,
// or whose name holds "\" or "/", which no Windows file name holds and
// which would make the name reach into another folder.
std::optional<Refusal> CheckItem(const JobItem& item);
Refusal BadFileName(const std::string& path);
Refusal BadFolder(const std::string& folder);

inline constexpr std::string_view kNothingToDo = "Nothing to do!";

}  // namespace cadenzor
