#pragma once

// Editing a file without ever damaging it: the edit is made in a copy in the
// file's own folder, named .NAME.cadenzor-tag-XXXXXX, which has the file's
// bytes, mode, owner and group; only once the whole edit is written and on
// disk does the copy take the file's place, in one rename. Until then the
// file stays as it was, and the copy is removed when anything fails, and
// when SIGINT or SIGTERM ends the program.
//
// A file with several hard links is refused, since the copy would take its
// place under one name only; so is a file in a folder the program may not
// write, since the copy cannot be made there.

#include <optional>
#include <string>
#include <variant>

namespace cadenzor::tagger {

class ReplacementCopy {
public:
    // The copy of a file (a link is followed to its target), or why it
    // cannot be made. One copy exists at a time.
    static std::variant<ReplacementCopy, std::string> Make(const std::string& path);

    ReplacementCopy(ReplacementCopy&& other) noexcept;
    ReplacementCopy& operator=(ReplacementCopy&&) = delete;
    ReplacementCopy(const ReplacementCopy&) = delete;
    ~ReplacementCopy();  // removes the copy unless it took the file's place

    // The copy, open for reading and writing.
    int Descriptor() const { return descriptor_; }
    const std::string& Path() const { return copyPath_; }

    // Flushes the copy to disk and renames it over the file; why not
    // otherwise, and then the copy is removed and the file is as it was.
    std::optional<std::string> Replace();

private:
    ReplacementCopy(std::string target, std::string copyPath, int descriptor);
    void Discard();

    std::string target_;
    std::string copyPath_;  // empty once the copy is gone or took the file's place
    int descriptor_ = -1;
};

}  // namespace cadenzor::tagger
