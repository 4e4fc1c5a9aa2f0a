#pragma once

// The shape every job script has, on which cadenzor-cmd --jobs relies to run
// the file blocks of one job side by side:
//
//   header  the lines up to and including the first "cd " line, and a
//           "win2dos" line right after it;
//   blocks  one per listed file; each ends with the separator line. A job of
//           one file has no separator, and its lines between header and
//           footer are its one block. The gain tools' and the Tag codec's
//           single command are such a one-file block too;
//   footer  a last "pause" or "cls" line after the blocks, if any (and the
//           empty line the file ends with).
//
// A block never depends on another: it jumps only to its own labels and
// writes no file that another block reads or writes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzor {

// The most file blocks cadenzor-cmd runs at a time.
inline constexpr int kMaxFilesAtATime = 64;

// Ends each file block when a job has more than one file.
inline constexpr std::string_view kSeparatorLine =
    "echo -------------------------------------------------------------------------------";

// The lines that guard a source's deletion, with "Delete source files"
// ticked: a check after each program line, the deletion itself (this and
// the source) and the label the checks jump to.
inline constexpr std::string_view kErrorCheckLine = "if errorlevel 1 goto error";
inline constexpr std::string_view kDeleteSourceLine = "if errorlevel 0 del ";
inline constexpr std::string_view kErrorLabelLine = ":error";

// Where the parts of a script lie, as line numbers.
struct JobScriptParts {
    std::size_t headerEnd = 0;              // the header is lines [0, headerEnd)
    std::vector<std::size_t> blockEnds;     // block i ends before blockEnds[i]; the first starts at headerEnd
    std::size_t footerStart = 0;            // == blockEnds.back(); the footer runs to the last line

    std::size_t BlockStart(std::size_t block) const { return block == 0 ? headerEnd : blockEnds[block - 1]; }
};

// The parts of a script given as its lines (without line ends); nothing
// when the lines do not have the shape above, or hold no block.
std::optional<JobScriptParts> SplitJobScript(const std::vector<std::string>& lines);
std::optional<JobScriptParts> SplitJobScript(const std::vector<std::string_view>& lines);

// A digest of each file block's command lines as the script's text holds
// them, in block order: what the block makes of its source. The lines that
// guard the source's deletion and the separator are left out, so that
// ticking "Delete source files", or listing one file more, leaves every
// block's digest as it was. Empty when the text does not have the shape
// above.
std::vector<std::string> BlockCommandDigests(std::string_view scriptText);

}  // namespace cadenzor
