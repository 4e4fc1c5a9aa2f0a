#pragma once

// The help script help.bat: shows a back-end program's own help in a
// console. Pure text composition; writing and starting it is tool_help.h.

#include <string>
#include <string_view>

#include "jobscript/os_facts.h"

namespace cadenzor {

// The switch written right after the quoted program path ("" for none), or
// nothing for a text that is no codec name.
const std::string_view* HelpSwitch(std::string_view codecName);

// Whether the codec's help is a window of its own (NEncode, QuickTime): the
// script then runs hidden and waits for nothing.
bool HelpRunsHidden(std::string_view codecName);

// The tool key whose path box the codec's help runs: the program that
// launches the codec when it has one (QuickTime's companion), else its own.
// Empty for a text that is no codec name.
std::string_view HelpToolKey(std::string_view codecName);

// The lines joined with CR LF, without the final one (WriteTextFile adds it).
// codecName is empty when the codec list is empty.
std::string CodecHelpScript(std::string_view codecName, const std::string& programPath,
                            const std::string& appFolder, const OsFacts& os);
std::string TagHelpScript(const std::string& tagPath, const OsFacts& os);
// Starts a program with a settings window of its own from the program folder.
std::string ProgramWindowScript(const std::string& programPath, const std::string& appFolder);

// Where the script goes: in the temporary folder; without one, "\help.bat"
// at the current drive's root (codec help, NEncode) or "help.bat" in the
// current folder (tagger help).
std::string HelpScriptPath(const std::string& tempFolder, bool rootedWithoutTemp);

// The Help button's tooltip: the codec name followed by " help".
std::string HelpButtonTooltip(std::string_view codecName);

}  // namespace cadenzor
