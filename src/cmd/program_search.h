#pragma once

// Finding the program a command names, the way a Windows command
// interpreter would, on a system whose programs carry no ".exe".

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cadenzor::cmd {

// The POSIX path of the program that a command's first word names. A name
// with a folder or a drive is taken as a path (Windows or POSIX form), a
// relative one from currentFolder and returned relative as it was written; a
// bare name is looked for in each absolute search folder in turn, never in
// the current folder, where a script may have changed into a folder of files
// that someone else put there. Each place is tried with the name as written
// and then without a trailing ".exe", so that "lame.exe" finds Debian's lame.
std::optional<std::string> FindProgram(const std::string& name, const std::vector<std::string>& searchFolders,
                                       const std::string& currentFolder);

// The programs that names were found as during one run: a job script names
// the same few programs once per file, and each search costs a stat and an
// access per place tried. Only a bare name or an absolute path is kept, whose
// answer does not depend on the current folder, and all are forgotten when
// the search path they were found on changes.
class ProgramLookups {
public:
    // The remembered program for name on searchPath (PATH as the script
    // holds it), or nullptr.
    const std::string* Find(const std::string& name, const std::string& searchPath) const;
    void Remember(const std::string& name, const std::string& searchPath, const std::string& program);

private:
    std::string searchPath_;
    std::unordered_map<std::string, std::string> programs_;
};

// Whether a program is a batch file, which the interpreter runs itself.
bool IsBatchFile(const std::string& path);

}  // namespace cadenzor::cmd
