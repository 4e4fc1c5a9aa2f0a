/*
 * Maps the window mode and the "Input dir:" tick to which controls are shown and usable.
 */
#include "mainwindow/window_mode.h"

namespace cadenzor {

InputTickControls ControlsForInputTick(bool inputTicked) {
    // Exactly one of the two is usable: ticked gives the folder, unticked the file list.
    return {.fileListUsable = !inputTicked, .folderUsable = inputTicked};
}

ModeControls ControlsForMode(WindowMode mode, bool inputTicked) {
    switch (mode) {
        case WindowMode::Tagger:
            return {true, false, false, {.fileListUsable = true, .folderUsable = false}};
        case WindowMode::InputFolder:
            // Input-folder mode hides and disables the output label and Delete, and leaves the
            // tick to decide.
            return {false, false, false, ControlsForInputTick(inputTicked)};
        case WindowMode::Normal:
            break;
    }
    return {true, true, true, {.fileListUsable = true, .folderUsable = true}};
}

}  // namespace cadenzor
