#pragma once

// The interpreter's environment variables. Names compare without regard to
// case, as on Windows. PATH is held in its Windows form (Z:\usr\bin;...) so
// that "path=%path%;Z:\x" works as written, and is turned back into the
// POSIX form (/usr/bin:...:/x) for the programs the interpreter starts.
//
// The environment is bounded as Windows bounds it, so that a script that
// keeps growing a variable fails on a "set" instead of taking all memory:
// a value holds at most 32,767 characters, and the whole environment (every
// "NAME=value" with its terminating NUL) at most 1 MiB.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadenzor::cmd {

inline constexpr std::size_t kMaxValueCharacters = 32767;
inline constexpr std::size_t kMaxEnvironmentBytes = std::size_t{1} << 20;

enum class SetResult { Done, ValueTooLong, EnvironmentFull };

class Environment {
public:
    // From a POSIX environment block such as environ.
    static Environment FromPosix(const char* const* block);

    std::optional<std::string> Get(std::string_view name) const;
    // Sets a variable; an empty value removes it, as "set NAME=" does. A
    // value past a bound leaves the variable as it was. An environment that
    // came in larger than the bound may still shrink.
    [[nodiscard]] SetResult Set(std::string_view name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& Variables() const { return variables_; }

    // The folders of PATH as POSIX paths, in order.
    std::vector<std::string> PosixSearchPath() const;
    // "NAME=value" entries for a started program, PATH in POSIX form. Built
    // once and kept until a variable changes: a job starts a program per
    // line, and most never touch the environment.
    const std::vector<std::string>& PosixBlock() const;

private:
    std::vector<std::pair<std::string, std::string>> variables_;
    std::size_t blockBytes_ = 0;  // every "NAME=value" with its NUL
    mutable std::optional<std::vector<std::string>> posixBlock_;
};

// A POSIX search path (a:b) in Windows form (Z:\a;Z:\b), and back.
std::string WindowsSearchPath(std::string_view posixPath);
std::vector<std::string> PosixFolders(std::string_view windowsPath);

}  // namespace cadenzor::cmd
