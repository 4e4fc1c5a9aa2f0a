#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/message_icon.h"
#include "jobscript/os_facts.h"

namespace cadenzor {

// One listed file: its folder, always ending in "\", and its name. An item
// added from a dropped folder tree also keeps its folder below the folder
// that holds the dropped one ("Library\Artist\Album\"), which its outputs
// follow below a named output folder; empty for every other item.
struct JobItem {
    std::string folder;
    std::string name;
    std::string relativeFolder{};
};

enum class TranscodeMode { Pipe, Intermediate };
enum class TagSource { None, Auto, Custom, Copy };

// Every value a job is built from, as the windows hold them when Go is pressed.
struct JobRecord {
    std::string codecName;
    std::string optionsLine;  // as typed, not trimmed
    std::vector<JobItem> items;
    std::string folderText;   // normalised: trimmed, with a trailing "\" when not empty
    bool folderEnabled = true;
    bool inputBoxShown = false;
    bool inputFolderTicked = false;
    bool deleteSources = false;
    bool tagsEnabled = false;
    bool tagsTicked = false;
    bool idlePriority = false;
    bool closeWhenDone = false;
    TranscodeMode transcodeMode = TranscodeMode::Pipe;
    bool pipeSelected = true;
    TagSource tagSource = TagSource::Auto;
    std::string schemeText;
    std::string otherTagOptions;
    std::string album;
    std::string artist;
    std::string year;
    std::string comment;
    std::string genre;
    bool otherTagOptionsTicked = false;
    // The path box text per tool key; a key that is missing stands for the
    // tool's default program file.
    std::map<std::string, std::string, std::less<>> programPaths;
    std::string appFolder;   // no trailing backslash, except for a drive's root
    std::string tempFolder;  // with its trailing backslash
    OsFacts os;
    // The system's ANSI code page, in which the script's names are written;
    // 0 when unknown.
    unsigned ansiCodePage = 0;
    // Run by Debian's programs through cadenzor-cmd: pipes that they cannot
    // serve are refused.
    bool posix = false;
};

struct Refusal {
    std::string message;
    MessageIcon icon = MessageIcon::Warning;
    // The paths the message names between double quotes, in Windows form as
    // the job holds them, so that a window can show them as its system
    // writes paths.
    std::vector<std::string> paths{};
};

// A program an accepted job runs, by tool key; decodesOnly when every line
// of it decodes (a stand-in may then run it).
struct JobProgram {
    std::string toolKey;
    bool decodesOnly = false;
};

// Either a refusal, or the script (and the tagger's list file).
struct JobOutcome {
    std::optional<Refusal> refusal;
    std::string scriptText;    // every line ends in CR LF
    std::string listFileText;  // only for the Tag codec
    std::vector<JobProgram> programs;  // the codec's first, then its launcher, then those its lines name

    bool Refused() const { return refusal.has_value(); }
};

}  // namespace cadenzor
