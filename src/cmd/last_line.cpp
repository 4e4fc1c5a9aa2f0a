/*
 * Keeps the last non-blank line of a stream that arrives in pieces. Take collects the current line
 * and moves it to last_ when a line feed or carriage return ends it. Line prefers an unfinished
 * current line that holds text.
 */
#include "cmd/last_line.h"

namespace cadenzor::cmd {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\f\v");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\f\v") - first + 1);
}

}  // namespace

void LastLine::Take(std::string_view piece) {
    for (const char c : piece) {
        if (c == '\n' || c == '\r') {
            if (!Trimmed(current_).empty()) last_ = current_;
            current_.clear();
        } else if (current_.size() < kMost) {
            current_ += c;
        }
    }
}

std::string LastLine::Line() const {
    return std::string(Trimmed(Trimmed(current_).empty() ? last_ : current_));
}

}  // namespace cadenzor::cmd
