#include "mainwindow/main_window_design.h"

#include <algorithm>
#include <array>

namespace cadenzor {

namespace {

using K = DesignKind;
constexpr FontDesign kGoFont = {"MS Sans Serif", 8.25, true};
constexpr FontDesign kPresetFont = {"Courier New", 9.75, false};
constexpr FontDesign kBrowseFont = {"Times New Roman", 9, false};

// "Input dir:" is declared before the codec list so that restoring the form
// sets its tick first; codec selection then runs with the tick in place.
// clang-format off
constexpr ControlDesign kDesign[] = {
    {"lvMp3",         -1, K::FileList,     "Files", "", 60, 60, 4900, 3015},
    {"cmdAdd",        -1, K::Button,       "Add files", "Add files to the list (you can also drag 'n drop files onto the list)", 5040, 60, 915, 375},
    {"cmdRmv",        -1, K::Button,       "Remove", "Remove the selected file(s) from the list", 5040, 435, 915, 375},
    {"cmdClear",      -1, K::Button,       "Clear", "Clear the contents of the list", 5040, 810, 915, 375},
    {"chkOntop",      -1, K::PushCheckBox, "On top", "Always On Top", 5040, 1185, 915, 375},
    {"cmdConf",       -1, K::Button,       "Options", "Something to choose from...", 5040, 1560, 915, 375},
    {"cmdLocations",  -1, K::Button,       "Locations", "Locations of back-end programs", 5040, 1935, 915, 375},
    {"cmdHelp",       -1, K::Button,       "Help", "", 5040, 2310, 915, 375},
    {"cmdGo",         -1, K::Button,       "Go", "Do the job!", 5040, 2685, 915, 375, kGoFont},
    {"Label2",        -1, K::Label,        "Codec:", "", 60, 3230, 0, 0},
    {"chkInput",      -1, K::CheckBox,     "Input dir:", "", 60, 4030, 940, 195, {}, true},
    {"cmbEnc",        -1, K::CodecList,    "", "", 1050, 3160, 2100, 315},
    {"chkDel",        -1, K::CheckBox,     "Delete source files", "Caution!", 3300, 3160, 1650, 315},
    {"chkTag",        -1, K::CheckBox,     "Add tags", "Add tags to the output files", 5020, 3160, 1000, 315},
    {"Label1",        -1, K::Label,        "Options:", "", 60, 3630, 0, 0},
    {"",              -1, K::OptionsBoxes, "", "", kOptionsBoxLeft, kOptionsBoxTop, kOptionsBoxWidth, kOptionsBoxHeight},
    {"cmd_AddPreset", -1, K::Button,       "+", "Save this command line", 5040, 3560, 455, 315, kPresetFont},
    {"cmd_RmvPreset", -1, K::Button,       "-", "Remove this command line from the presets", 5500, 3560, 455, 315, kPresetFont},
    {"lblDesc",        2, K::Label,        "Output folder:", "", 60, 4030, 0, 0},
    {"txtPath",       -1, K::TextBox,      "", "", 1050, 3960, 3910, 315},
    {"Command1",      -1, K::Button,       "...", "Browse for folder", 5040, 3960, 455, 315, kBrowseFont},
    {"cmdAbout",      -1, K::Button,       "?", "About Cadenzor", 5500, 3960, 455, 315},
};
// clang-format on

struct PlaceChange {
    std::string_view name;
    int left, top, width, height;
};

#ifdef _WIN32
constexpr std::span<const PlaceChange> kStandInPlaces = {};
#else
// In the stand-in font and the style drawn here the bottom rows need more
// room: the check boxes take the width their captions and focus frames need
// (the codec list gives up some), and the folder box starts clear of
// "Output folder:" and "Input dir:", its right edge where it was.
// clang-format off
constexpr PlaceChange kStandInPlaces[] = {
    {"cmbEnc",   1050, 3160, 2010, 315},
    {"chkDel",   3120, 3160, 1740, 315},
    {"chkTag",   4920, 3160, 1035, 315},
    {"chkInput",   60, 4030, 1020, 195},
    {"txtPath",  1125, 3960, 3840, 315},
};
// clang-format on
#endif

constexpr auto kShownDesign = [] {
    std::array<ControlDesign, std::size(kDesign)> shown{};
    std::copy(std::begin(kDesign), std::end(kDesign), shown.begin());
    for (const PlaceChange& change : kStandInPlaces) {
        for (ControlDesign& design : shown) {
            if (design.name != change.name) continue;
            design.left = change.left;
            design.top = change.top;
            design.width = change.width;
            design.height = change.height;
        }
    }
    return shown;
}();

}  // namespace

std::span<const ControlDesign> MainWindowDesign() { return kShownDesign; }

}  // namespace cadenzor
