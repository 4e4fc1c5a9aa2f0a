#pragma once

// Writes help.bat into the temporary folder and starts it: a back-end
// program's own help, the tagger's help, or NEncode's settings window.
// Program paths come from the Locations dialog. Failures are silent, but
// for a missing temporary folder, which is reported.

#include <string>

namespace cadenzor {

class ScriptStarter;

// The Help button: the help of the codec named (empty: no codec selected).
void ShowCodecHelp(const std::string& codecName, ScriptStarter& starter);
// "Tag.exe help" on the Options dialog.
void ShowTagHelp(ScriptStarter& starter);
// The focus arriving in NEncode's options box starts NEncode itself.
void StartNEncode(ScriptStarter& starter);

}  // namespace cadenzor
