/*
 * Splits a job script's lines into header, file blocks and footer, and digests each block's
 * command lines. One template, SplitLines, serves both SplitJobScript overloads and
 * BlockCommandDigests, so the text form and the line-list form are always cut the same way.
 * BlockCommandDigests first cuts the raw text into lines, keeping each line's ending aside so that
 * the digest covers exactly the bytes the file holds.
 */
#include "jobscript/job_script_parts.h"

#include <algorithm>

#include "base/text_digest.h"

namespace cadenzor {

namespace {

bool IsFooterLine(std::string_view line) { return line == "pause" || line == "cls"; }

bool GuardsDeletion(std::string_view line) {
    return line == kErrorCheckLine || line.starts_with(kDeleteSourceLine) || line == kErrorLabelLine;
}

template <class Line>
std::optional<JobScriptParts> SplitLines(const std::vector<Line>& lines) {
    const auto cd =
        std::find_if(lines.begin(), lines.end(), [](std::string_view line) { return line.starts_with("cd "); });
    if (cd == lines.end()) return std::nullopt;
    JobScriptParts parts;
    // One past the first "cd " line: a cd at index 2 gives headerEnd 3, and a "win2dos " line at
    // index 3 then moves it to 4.
    parts.headerEnd = static_cast<std::size_t>(cd - lines.begin()) + 1;
    if (parts.headerEnd < lines.size() && lines[parts.headerEnd].starts_with("win2dos ")) ++parts.headerEnd;

    // Trailing empty lines, then at most one pause or cls line before them.
    std::size_t footerStart = lines.size();
    while (footerStart > parts.headerEnd && lines[footerStart - 1].empty()) --footerStart;
    if (footerStart > parts.headerEnd && IsFooterLine(lines[footerStart - 1])) --footerStart;
    // The header and footer together leave no line between them, so there is no block to return.
    if (footerStart == parts.headerEnd) return std::nullopt;

    for (std::size_t i = parts.headerEnd; i < footerStart; ++i) {
        // Each end is stored one past the separator, so a block includes its own separator line.
        if (lines[i] == kSeparatorLine) parts.blockEnds.push_back(i + 1);
    }
    if (parts.blockEnds.empty()) {
        // Without any separator, the whole middle is the one block of a one-file job.
        parts.blockEnds.push_back(footerStart);
    } else if (parts.blockEnds.back() != footerStart) {
        return std::nullopt;  // lines after the last separator belong to no block
    }
    parts.footerStart = footerStart;
    return parts;
}

}  // namespace

std::optional<JobScriptParts> SplitJobScript(const std::vector<std::string>& lines) { return SplitLines(lines); }
std::optional<JobScriptParts> SplitJobScript(const std::vector<std::string_view>& lines) { return SplitLines(lines); }

std::vector<std::string> BlockCommandDigests(std::string_view scriptText) {
    // Each line as the file holds it, its CR LF included; compared without
    // the CR, as cadenzor-cmd reads it.
    std::vector<std::string_view> whole;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < scriptText.size();) {
        // When no '\n' remains, find returns npos and std::min clamps end to the last character,
        // so the final piece runs to the text's end: "a\r\nb" yields "a\r\n", then "b". Empty text
        // never enters the loop.
        const std::size_t end = std::min(scriptText.find('\n', start), scriptText.size() - 1);
        whole.push_back(scriptText.substr(start, end + 1 - start));
        std::string_view line = whole.back();
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    const std::optional<JobScriptParts> parts = SplitLines(lines);
    if (!parts) return {};
    std::vector<std::string> digests;
    digests.reserve(parts->blockEnds.size());
    for (std::size_t block = 0; block < parts->blockEnds.size(); ++block) {
        TextDigest digest;
        for (std::size_t i = parts->BlockStart(block); i < parts->blockEnds[block]; ++i) {
            // The digest is fed the whole line, CR LF included, while the comparisons above use
            // the stripped line.
            if (lines[i] != kSeparatorLine && !GuardsDeletion(lines[i])) digest.Add(whole[i]);
        }
        digests.push_back(digest.Text());
    }
    return digests;
}

}  // namespace cadenzor
