#pragma once

// The fixed table of the 39 back-end programs Cadenzor drives. Each row joins
// the names one program bears across the system with the facts the job
// script needs; everything that differs per program is data here.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzor {

enum class ToolRole { Encoder, Decoder, TwoWay, GainTool, Tagger, Companion };

// Which of the main window's modes a codec puts the window in.
enum class WindowMode { Normal, Tagger, InputFolder };

// An option that, found anywhere in the options line, changes the output
// extension.
struct ExtensionSwitch {
    std::string_view optionText;
    std::string_view extension;  // with its dot
};

struct ToolEntry {
    std::string_view key;              // stem of the control names, e.g. "lame"
    std::string_view codecName;        // entry of the codec list; empty for the companion
    std::string_view caption;          // caption of the availability box
    int tab;                           // Locations tab 1..4
    int row;                           // row 1..12 on that tab
    std::string_view defaultProgram;   // seeds the path box
    std::string_view presetFile;       // "\Presets\..." below the executable's folder, or empty
    std::string_view optionsBox;       // the options box on the main window, or empty
    std::string_view availabilityBox;  // its check box on the Locations dialog
    bool addTags;                      // whether "Add tags" can be used with this codec
    ToolRole role;
    std::string_view outputExtension;               // with its dot; empty for gain tools and the tagger
    std::array<std::string_view, 3> decodes;        // compressed source extensions it is the decoder of
    bool pipeReader;                                // reads audio from stdin as a transcoding target
    bool pipeWriter;                                // writes decoded audio to stdout as a source decoder
    std::string_view gainPattern;                   // input-folder pattern of a gain tool
    std::string_view helpSwitch;                    // follows the program in its help script
    // How the job and help scripts treat the program beyond its command lines:
    std::string_view fixedOptionsText;      // read-only text of its options box; it then takes no options line
    std::string_view launcher;              // key of the program that starts it: before it in a job, alone for help
    ExtensionSwitch extensionSwitch;        // empty when the output extension is fixed
    std::string_view ownFileDecodeOptions;  // an encoder's exact options line that decodes its own format
                                            // rather than re-encoding it; empty for none
    std::string_view ownOutputRefusal;      // why a source in its own output format is refused; empty: transcoded
    bool runsHidden;                        // converts in its own window, so go.bat needs no console
    bool helpRunsHidden;                    // its help is its own window: help.bat runs hidden, waits for nothing
    bool tagsConverted;                     // a compressed source it decodes or transcodes gets the tagging step
    bool writesBesideSource;                // decoding to a file, puts the WAV beside its source whatever the folder
    bool taggerSkipsFormatCheck;            // the tagger is told not to check its files for a known format
    bool gainRunsInFolder;                  // a gain tool run inside the input folder on a bare pattern
    bool opensOnFocus;                      // the user moving the focus to its options box starts the program's
                                            // own settings window
    bool widensDropDown;                    // its options box's list widens to the longest preset
    // Columns of the later rows; the earlier rows leave them empty.
    std::string_view defaultOptions = {};   // the options line a box starts with when none is stored
    bool gainPerFolder = false;             // a gain tool taking each folder as one album: one line per
                                            // folder of the listed files
    // Source extensions a gain tool cannot take in one line together with
    // any other format; empty for none.
    std::array<std::string_view, 2> gainAloneExtensions = {};
};

// All 39 rows in catalogue order (tab by tab, row by row).
std::span<const ToolEntry> Catalogue();

// The row whose codec name equals the text exactly (case included), or null.
const ToolEntry* FindByCodecName(std::string_view codecName);
// The row with this tool key, or null.
const ToolEntry* FindByKey(std::string_view key);

enum class SourceKind { WavLike, Compressed, Unknown };

struct SourceClass {
    SourceKind kind = SourceKind::Unknown;
    const ToolEntry* decoder = nullptr;  // the source decoder of a compressed extension
};

// What the system makes of a source extension (without dot, any case).
SourceClass ClassifyExtension(std::string_view extension);

// The codec list's entries in the alphabetical or the grouped order.
std::vector<const ToolEntry*> CodecListOrder(bool alphabetical);

// The grouped order's groups, each with the heading the list shows above it.
struct CodecGroup {
    std::string_view heading;
    std::vector<const ToolEntry*> tools;
};
std::vector<CodecGroup> GroupedCodecList();

// The output extension, as the options line may switch it.
std::string_view OutputExtension(const ToolEntry& tool, std::string_view optionsLine);

WindowMode ModeOf(const ToolEntry& tool);

// Control names on the Locations dialog.
std::string AvailabilityBoxName(const ToolEntry& tool);
std::string PathBoxName(const ToolEntry& tool);
std::string BrowseButtonName(const ToolEntry& tool);

// The fixed texts of the two read-only options boxes.
inline constexpr std::string_view kQuickTimeOptionsText = "<< Options can be changed in QuickTime Player >>";
inline constexpr std::string_view kNEncodeOptionsText = "<< Click me to change options >>";

}  // namespace cadenzor
