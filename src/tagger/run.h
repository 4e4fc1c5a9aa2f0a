#pragma once

// cadenzor-tag: writes tags into audio files as the job scripts ask.

#include <string>
#include <vector>

#include "platform/std_handles.h"

namespace cadenzor::tagger {

// Exit codes; every failure is non-zero, since the job script's
// "if errorlevel 1" decides by it whether a source file is deleted.
enum ExitCode { kSuccess = 0, kBadCommandLine = 1, kFileFailed = 2 };

// Runs the tagger over its arguments (without the program name). Messages
// go to io.err, one line each; the usage and a line per tagged file to
// io.out. main() only hands over; tests call it in-process.
int Run(const std::vector<std::string>& arguments, StdHandles io);

}  // namespace cadenzor::tagger
