#pragma once

// Writes help.bat into the temporary folder and starts it: a back-end
// program's own help, the tagger's help, or NEncode's settings window.
// Program paths come from the Locations dialog. Failures are silent, but
// for a missing temporary folder, which is reported.

#include <string>
#include <string_view>

namespace cadenzor {

class ScriptStarter;

// The Help button: the help of the codec named (empty: no codec selected).
void ShowCodecHelp(const std::string& codecName, ScriptStarter& starter);
// "Tag.exe help" (on POSIX "Tagger help") on the Options dialog.
void ShowTagHelp(ScriptStarter& starter);
// A program with a settings window of its own (NEncode), started from the
// program folder when the focus arrives in its options box.
void StartProgramWindow(std::string_view toolKey, ScriptStarter& starter);

}  // namespace cadenzor
