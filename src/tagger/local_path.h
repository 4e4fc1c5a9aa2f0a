#pragma once

// Paths reach the tagger in Windows form (Z:\home\u\a.mp3) from list files,
// and in POSIX form from the interpreter, which maps its arguments.

#include <string>
#include <vector>

namespace cadenzor::tagger {

// The POSIX path for a path in either form. A path on a drive that does not
// exist here stays as it is, so that the message about it names it.
std::string LocalPath(const std::string& path);

// The paths of a list file's text: one a line, in double quotes or not,
// CR LF or LF; empty lines are skipped.
std::vector<std::string> ListFilePaths(const std::string& text);

}  // namespace cadenzor::tagger
