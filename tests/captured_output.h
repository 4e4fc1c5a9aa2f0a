#pragma once

// A temporary file that stands in for a standard descriptor of a program
// called in-process, and what was written to it.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace cadenzor::test_support {

class CapturedOutput {
public:
    CapturedOutput() : file_(std::tmpfile()) {}
    ~CapturedOutput() {
        if (file_ != nullptr) std::fclose(file_);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    int Fd() const { return file_ == nullptr ? -1 : fileno(file_); }

    // Everything written since the last call; the file is empty again after.
    std::string Take() {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = pread(Fd(), buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        if (ftruncate(Fd(), 0) != 0 || lseek(Fd(), 0, SEEK_SET) != 0) text += "(the capture could not be emptied)";
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace cadenzor::test_support
