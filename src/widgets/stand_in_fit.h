#pragma once

// The forms are designed for Windows' fonts and style. Elsewhere they are
// drawn in stand-in fonts by another style, and a few measures come from
// what Qt draws there rather than from the design. Windows keeps the
// designed forms exactly.

namespace cadenzor {

struct StandInFit {
    int captionGap;           // blank pixels between a caption and the field to its right
    bool captionsMoveLeft;    // a caption too wide moves left; otherwise its field gives way
    bool captionsOnTextLine;  // a check box beside a text box stands with its caption on the box's text line
    bool centredLines;        // the About box's lines stand in the middle of the box
    int dropDownItems;        // most items a drop-down list opens with; 0: the style's own way
};

#ifdef _WIN32
inline constexpr StandInFit kStandInFit = {1, true, false, false, 0};
#else
inline constexpr StandInFit kStandInFit = {3, false, true, true, 16};
#endif

}  // namespace cadenzor
