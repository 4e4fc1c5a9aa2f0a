#include "jobscript/job_script_parts.h"

#include <algorithm>

namespace cadenzor {

namespace {

bool IsFooterLine(std::string_view line) { return line == "pause" || line == "cls"; }

}  // namespace

std::optional<JobScriptParts> SplitJobScript(const std::vector<std::string>& lines) {
    const auto cd = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("cd "); });
    if (cd == lines.end()) return std::nullopt;
    JobScriptParts parts;
    parts.headerEnd = static_cast<std::size_t>(cd - lines.begin()) + 1;
    if (parts.headerEnd < lines.size() && lines[parts.headerEnd].starts_with("win2dos ")) ++parts.headerEnd;

    // Trailing empty lines, then at most one pause or cls line before them.
    std::size_t footerStart = lines.size();
    while (footerStart > parts.headerEnd && lines[footerStart - 1].empty()) --footerStart;
    if (footerStart > parts.headerEnd && IsFooterLine(lines[footerStart - 1])) --footerStart;
    if (footerStart == parts.headerEnd) return std::nullopt;

    for (std::size_t i = parts.headerEnd; i < footerStart; ++i) {
        if (lines[i] == kSeparatorLine) parts.blockEnds.push_back(i + 1);
    }
    if (parts.blockEnds.empty()) {
        parts.blockEnds.push_back(footerStart);
    } else if (parts.blockEnds.back() != footerStart) {
        return std::nullopt;  // lines after the last separator belong to no block
    }
    parts.footerStart = footerStart;
    return parts;
}

}  // namespace cadenzor
