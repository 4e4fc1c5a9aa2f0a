#pragma once

// Which of the main window's controls can be used in each window mode.
// Input-folder mode follows the "Input dir:" tick: ticked, the gain tool
// works on the folder in the folder box; not ticked, on the file list.

#include "jobscript/catalogue.h"

namespace cadenzor {

// What "Input dir:" decides about the file list and the folder box.
struct InputTickControls {
    bool fileListUsable;  // the list, "Add files" and "Remove"
    bool folderUsable;    // the folder box and "..."
};

struct ModeControls {
    bool outputLabelShown;  // "Output folder:"; "Input dir:" takes its place otherwise
    bool outputLabelEnabled;
    bool deleteEnabled;
    InputTickControls input;
};

InputTickControls ControlsForInputTick(bool inputTicked);
ModeControls ControlsForMode(WindowMode mode, bool inputTicked);

}  // namespace cadenzor
