#pragma once

// The last line of a stream that is not blank, taken as the stream goes by
// in pieces of any size. A carriage return ends a line as a line feed does,
// since progress lines are rewritten with one.

#include <cstddef>
#include <string>
#include <string_view>

namespace cadenzor::cmd {

class LastLine {
public:
    void Take(std::string_view piece);
    // Without its blanks at either end; empty when every line was blank.
    std::string Line() const;

private:
    // A line longer than this keeps its start: it is shown on one line.
    static constexpr std::size_t kMost = 512;
    std::string current_;
    std::string last_;
};

}  // namespace cadenzor::cmd
