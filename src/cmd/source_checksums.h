#pragma once

// Formats whose files carry checksums of their audio (FLAC, WavPack, TTA,
// Monkey's Audio) can show damage that leaves their length whole: such a
// source is deleted only after a test of its checksums passed, whichever
// program decoded it.

#include <optional>
#include <string>
#include <vector>

namespace cadenzor::cmd {

// The command line that tests a source's checksums: the program's bare
// name first, then its arguments with the source among them. Nothing for a
// format without checksums, which only the length check guards.
std::optional<std::vector<std::string>> ChecksumTestLine(const std::string& source);

// Runs that test; nothing when the source passed it or has no checksums,
// else why it may not be deleted.
std::optional<std::string> ChecksumRefusal(const std::string& source);

}  // namespace cadenzor::cmd
