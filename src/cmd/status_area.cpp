/*
 * Builds the text of the live status and of the title from a JobStatus, counting width in UTF-8
 * characters rather than bytes. StatusLines gives BlockLine's line for each running block it
 * shows, pads them to the lines BlockLines allotted, and ends with the counts line. TitleText uses
 * the same counts for the console title.
 */
#include "cmd/status_area.h"

#include <algorithm>
#include <cmath>

namespace cadenzor::cmd {

namespace {

constexpr std::string_view kDot = " \xC2\xB7 ";        // " · "
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // "…"

// A byte starts a character unless it is a UTF-8 continuation byte (10xxxxxx).
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The first count characters of text.
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        // Stops at the start of character number count, counting from 0. For "ab" and count 1 it
        // stops at "b" and keeps "a"; a shorter text is kept whole.
        if (StartsCharacter(text[end]) && seen++ == count) break;
    }
    return std::string(text.substr(0, end));
}

std::string BlockLine(const RunningBlock& block, std::size_t width) {
    const std::string number = std::to_string(block.number);
    const std::string clock = std::string(kDot) + Clock(block.seconds);
    if (block.source.empty()) return FirstCharacters(number + clock, width);
    // With number "3" and a clock part " · 0:42", fixed is 1 + 3 + 7 = 11. At width 20, a long
    // name keeps 8 characters plus the ellipsis, 20 characters in all.
    const std::size_t fixed = Characters(number) + Characters(kDot) + Characters(clock);
    std::string name = block.source;
    if (fixed + Characters(name) > width) {
        // Without room for at least one character and the ellipsis, the name is left out.
        if (fixed + 2 > width) return FirstCharacters(number + clock, width);
        name = FirstCharacters(name, width - fixed - 1) + std::string(kEllipsis);
    }
    return number + std::string(kDot) + name + clock;
}

std::string Counts(const JobStatus& status) {
    return std::to_string(status.done) + " of " + std::to_string(status.total) + " done";
}

std::string TimeLeft(const JobStatus& status) { return "about " + Clock(*status.secondsLeft) + " left"; }

}  // namespace

std::size_t BlockLines(std::size_t atATime, std::size_t terminalHeight) {
    // A third of the height, at least 1 and at most atATime: 24 lines with 4 at a time give 4, 9
    // lines give 3, and 2 lines give 1.
    return std::clamp<std::size_t>(terminalHeight / 3, 1, std::max<std::size_t>(atATime, 1));
}

std::vector<std::string> StatusLines(const JobStatus& status, std::size_t blockLines, std::size_t width) {
    std::vector<std::string> lines;
    const std::size_t running = status.running.size();
    // No line for blocks has no room for "+N more" either.
    if (blockLines > 0) {
        // With 3 lines and 5 blocks running, 2 blocks are shown and the third line reads "+3
        // more".
        const std::size_t shown = running <= blockLines ? running : blockLines - 1;
        for (std::size_t i = 0; i < shown; ++i) lines.push_back(BlockLine(status.running[i], width));
        if (shown < running) {
            // Appended, not "+" + string: GCC 12 warns falsely of overlapping
            // copies in a literal put before a temporary string (-Wrestrict).
            std::string more = "+";
            more.append(std::to_string(running - shown)).append(" more");
            lines.push_back(FirstCharacters(more, width));
        }
    }
    // Pads with empty lines so that exactly blockLines lines come before the counts.
    lines.resize(blockLines);

    std::string last = Counts(status);
    if (status.failed > 0) last += std::string(kDot) + std::to_string(status.failed) + " failed";
    if (!status.running.empty()) last += std::string(kDot) + std::to_string(status.running.size()) + " running";
    last += std::string(kDot) + Clock(status.elapsed) + " elapsed";
    if (status.secondsLeft) last += std::string(kDot) + TimeLeft(status);
    lines.push_back(FirstCharacters(last, width));
    return lines;
}

std::string TitleText(const JobStatus& status) {
    std::string title = status.codec.empty() ? std::string() : status.codec + ": ";
    title += std::to_string(status.percent) + "%" + std::string(kDot) + Counts(status);
    if (status.failed > 0) title += ", " + std::to_string(status.failed) + " failed";
    if (status.secondsLeft) title += std::string(kDot) + TimeLeft(status);
    return title;
}

}  // namespace cadenzor::cmd
