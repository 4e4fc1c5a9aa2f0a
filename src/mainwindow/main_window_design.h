#pragma once

// The main window's fixed controls as designed: kind, caption, tooltip,
// font and place in twips, in the order the form declares them; away from
// Windows, with the places its stand-in font needs. The options
// boxes are not here; they come from the tool catalogue.

#include <span>
#include <string_view>

#include "widgets/design_font.h"

namespace cadenzor {

enum class DesignKind {
    Button,
    PushCheckBox,  // a check box drawn as a push button that stays pressed
    CheckBox,
    Label,      // sized to its text
    CodecList,  // drop-down list, no free text
    TextBox,
    FileList,
    OptionsBoxes,  // where the options boxes stand in the declared order
};

struct ControlDesign {
    std::string_view name;
    int index = -1;  // member of a control array, or -1
    DesignKind kind;
    std::string_view caption;
    std::string_view toolTip;
    int left, top, width, height;  // twips; labels take their text's size
    FontDesign font = {};
    bool hidden = false;
};

std::span<const ControlDesign> MainWindowDesign();

// The form's own design values.
inline constexpr std::string_view kMainWindowCaption = "Cadenzor";
inline constexpr int kDesignClientWidth = 6015;
inline constexpr int kDesignClientHeight = 4395;

// The options boxes' place; only the visible one is ever seen.
inline constexpr int kOptionsBoxLeft = 1050;
inline constexpr int kOptionsBoxTop = 3560;
inline constexpr int kOptionsBoxWidth = 3910;
inline constexpr int kOptionsBoxHeight = 315;

}  // namespace cadenzor
