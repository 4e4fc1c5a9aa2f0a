#pragma once

// Debian's programs behind the Windows program files that the job scripts
// name. One row per program: the Debian name behind the Windows name, and how
// a Windows-era command line is changed so that Debian's program does what
// the script meant. The interpreter runs every program through this table;
// the Locations dialog uses it to tell which tools are installed.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::posix {

// Changes a program's arguments in place; arguments[0] is the program.
using ArgumentRewrite = void (*)(std::vector<std::string>& arguments);

// How a program changes the files it is given.
enum class FileEdits {
    None,     // it writes files of its own, or replaces one by renaming a new one over it
    InPlace,  // it rewrites them where they lie: cut short when the disk fills
};

struct DebianProgram {
    std::string_view windowsName;  // the tool's default program file, such as "mppenc.exe"
    std::string_view debianName;   // such as "mpcenc"
    std::string_view package;      // the Debian 12 package holding it; empty when Debian has none
    ArgumentRewrite rewrite = nullptr;
    FileEdits edits = FileEdits::None;
};

std::span<const DebianProgram> DebianPrograms();

// The row of a bare Windows program name (compared without regard to case);
// null for a name with a folder or without a row.
const DebianProgram* DebianRowFor(std::string_view windowsName);

// The Debian name behind a bare Windows program name (compared without
// regard to case); nothing for a name with a folder or without a row.
std::optional<std::string_view> DebianNameFor(std::string_view windowsName);

// The row of the program a path names, by the file's own name, so that
// /usr/bin/wavpack typed in Locations gets the same rewrite as wavpack.exe
// found as Debian's wavpack; a symbolic link is also tried by the name of
// the file it leads to. A file that bears a Windows name (wavpack.exe) is
// not Debian's program, and gets its command line as written. Null when the
// program has no row.
const DebianProgram* DebianProgramAt(const std::string& programPath);

// The arguments Debian's program needs for a command line written for the
// Windows one; unchanged for programs without a rewrite.
void BridgeArguments(const std::string& programPath, std::vector<std::string>& arguments);

// Where a program file named as in a path box is found: a path (Windows or
// POSIX form) as it stands or without ".exe"; a bare name in the
// executable's folder and then in each PATH folder, by its Debian name,
// as written, and without ".exe". Nothing when it is not there.
std::optional<std::string> FindInstalledProgram(const std::string& programFile, const std::string& executableFolder,
                                                std::string_view searchPath);

}  // namespace cadenzor::posix
