#pragma once

// The folder a file dialog was last left in, per button that opens it, so
// that it opens there again: kept in the settings file as
// <form>.<button>.LastFolder under "Control Data", in the system's own form
// (/home/u/Music). Windows' own dialogs keep their folders themselves, so
// there nothing is stored and nothing is asked for.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace cadenzor {

// The folder stored for the button, in native form; empty when none is.
std::string LastDialogFolder(Platform& platform, std::string_view form, std::string_view button);

// Stores the folder of a dialog's answer, given in Windows form as the
// dialogs return it. An empty folder (a cancelled dialog) changes nothing.
void RememberDialogFolder(Platform& platform, std::string_view form, std::string_view button,
                          const std::string& windowsFolder);

}  // namespace cadenzor
