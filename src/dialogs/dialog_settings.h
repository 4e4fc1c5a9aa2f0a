#pragma once

// The settings held by the Locations and Options dialogs. While the program
// runs the dialogs' controls are the only store: the first read of a closed
// dialog creates it hidden, which restores it from the settings file; OK
// (after saving) and Cancel delete it, and the next read creates it again.

#include <string>
#include <string_view>

#include "jobscript/job_record.h"

namespace cadenzor {

class LocationsDialog;
class OptionsDialog;

// The dialogs themselves, created hidden (and restored) on first use.
LocationsDialog& Locations();
OptionsDialog& Options();
bool LocationsLoaded();
bool OptionsLoaded();
// Deletes a dialog without saving it (its OK and Cancel, and the main
// window's close). Safe to call when it is not loaded.
void UnloadLocations();
void UnloadOptions();

// ---- Locations ----
// Whether the tool's availability box is ticked (key as in the catalogue;
// "tag" for the tagger).
bool ToolAvailable(std::string_view toolKey);
// The program file the tool's path box names (LocationsDialog::ProgramFile).
std::string ProgramPath(std::string_view toolKey);
// chkSort: "Codec list in alphabetical order".
bool AlphabeticalCodecList();

// ---- Options ----
struct OptionsValues {
    bool closeWhenDone = false;         // chkClose
    bool idle = false;                  // chkIdle
    int filesAtATime = 1;               // cmbJobs; 1 where it is not created (Windows)
    bool skipUpToDate = false;          // chkSkip; false where it is not created (Windows)
    bool pipeSelected = false;          // optPipe
    bool intermediateSelected = false;  // optInter
    TagSource tagSource = TagSource::None;
    std::string scheme;               // txtScheme
    bool otherOptionsTicked = false;  // chkOpts
    std::string otherOptions;         // txtOpts
    std::string artist;               // txtArtist
    std::string album;                // txtAlbum
    std::string year;                 // txtYear
    std::string comment;              // txtComment
    std::string genre;                // the text of cmbGenre
};
OptionsValues ReadOptions();

// The tag fields Go trims and writes back into the Options dialog.
struct TagFields {
    std::string scheme;
    std::string otherOptions;
    std::string artist;
    std::string album;
    std::string year;
    std::string comment;
    std::string genre;
};
void WriteTagFields(const TagFields& fields);

// The start-up defaults: optPipe unless optInter is selected; unless a tag
// source is, optCopyTags on a first start (no settings file), else optAuto,
// as settings stored before tags were copied by default mean; on POSIX a
// first start also ticks "Close the console window..." and "Skip files...".
// Made at once when the dialog is loaded, else when it is first loaded; they
// reach the settings file with the next OK, except the two ticks, stored
// when they are made.
void ApplyStartupDefaults(bool firstStart);

// Fills a job record's Options and Locations values (everything from
// idlePriority to programPaths).
void FillJobSettings(JobRecord& record);

}  // namespace cadenzor
