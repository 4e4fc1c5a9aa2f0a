#include "cmd/delete_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "cmd/argument_paths.h"
#include "cmd/cmd_text.h"
#include "cmd/command_line_split.h"
#include "cmd/machine.h"

namespace cadenzor::cmd {

namespace {

struct DeleteSwitches {
    bool prompt = false;  // /p: ask before each file
    bool force = false;   // /f: read-only files too
    bool quiet = false;   // /q: no question for "*" and "*.*"
};

bool IsAttributeList(std::string_view text) {
    for (char c : text) {
        if (std::string_view("rhsailoRHSAILO-").find(c) == std::string_view::npos) return false;
    }
    return true;
}

bool IsKnownSwitch(std::string_view chunk) {
    if (chunk.size() == 1) return std::string_view("pfsqaPFSQA").find(chunk[0]) != std::string_view::npos;
    if (chunk.empty() || (chunk[0] != 'a' && chunk[0] != 'A')) return false;
    chunk.remove_prefix(chunk[1] == ':' ? 2 : 1);
    return IsAttributeList(chunk);
}

std::vector<std::string_view> Chunks(std::string_view text) {
    std::vector<std::string_view> chunks;
    std::size_t start = 1;  // after the leading "/"
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        chunks.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return chunks;
}

enum class Reading { Path, Switches, Refused };

// An unquoted argument that begins with "/" holds one or more switches
// ("/q", "/Q/F", "/a:-r") when it begins with one, or else is a POSIX path
// with a folder in it (/tmp/a.wav). Anything else that begins with "/" is
// refused, so that a mistyped switch never turns into a file name.
Reading ReadSwitches(const BuiltinArgument& argument, DeleteSwitches& switches, ShellState& state,
                     StdHandles io) {
    const std::string& text = argument.text;
    if (argument.quoted || text.size() < 2 || text[0] != '/') return Reading::Path;
    const std::vector<std::string_view> chunks = Chunks(text);
    if (!IsKnownSwitch(chunks.front()) && chunks.size() > 1) return Reading::Path;
    for (std::string_view chunk : chunks) {
        if (IsKnownSwitch(chunk)) continue;
        Fail(state, io, "Invalid switch - " + text);
        return Reading::Refused;
    }
    for (std::string_view chunk : chunks) {
        const char letter = LowerAscii(chunk[0]);
        // Deleting through subfolders, or choosing files by Windows
        // attributes, would reach files the script does not name here.
        const bool attributes = letter == 'a' && chunk.find_first_not_of(":", 1) != std::string_view::npos;
        if (letter == 's' || attributes) {
            Fail(state, io,
                 "The switch /" + std::string(chunk) + " of del is not supported; nothing was deleted.");
            return Reading::Refused;
        }
        switches.prompt = switches.prompt || letter == 'p';
        switches.force = switches.force || letter == 'f';
        switches.quiet = switches.quiet || letter == 'q';
    }
    return Reading::Switches;
}

// Asks a yes-or-no question on the command's own handles; only "y" is yes,
// so that a script without input answers no.
bool Confirm(StdHandles io, const std::string& question) {
    WriteText(io.out, question);
    std::string answer;
    char c = 0;
    while (read(io.in, &c, 1) == 1 && c != '\n') answer += c;
    const std::string_view trimmed = TrimBlanks(answer);
    return !trimmed.empty() && (trimmed[0] == 'y' || trimmed[0] == 'Y');
}

bool NamesEveryFile(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/");
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    return last == "*" || last == "*.*";
}

bool IsReadOnly(const struct stat& info) {
    return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

void DeleteOne(const std::string& file, const DeleteSwitches& switches, ShellState& state, StdHandles io) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0 || S_ISDIR(info.st_mode) || (IsReadOnly(info) && !switches.force)) {
        Fail(state, io, kAccessDenied);
        return;
    }
    if (switches.prompt && !Confirm(io, AbsoluteWindowsPath(file, state.folder) + ", Delete (Y/N)? ")) return;
    if (state.deleteGuard) {
        if (const std::optional<std::string> refusal = state.deleteGuard(file)) {
            Fail(state, io, AbsoluteWindowsPath(file, state.folder) + " was not deleted: " + *refusal + ".");
            return;
        }
    }
    if (!state.machine->RemoveFile(file)) Fail(state, io, kAccessDenied);
}

}  // namespace

// del is silent when it deletes; it keeps the errorlevel of the command
// before it, which the job script's "if errorlevel" lines depend on.
Outcome Delete(ShellState& state, std::string_view arguments, StdHandles io) {
    DeleteSwitches switches;
    std::vector<std::string> names;
    for (const BuiltinArgument& argument : SplitBuiltinArguments(arguments)) {
        const Reading reading = ReadSwitches(argument, switches, state, io);
        if (reading == Reading::Refused) return {};
        if (reading == Reading::Path) names.push_back(argument.text);
    }
    if (names.empty()) return Fail(state, io, kSyntaxIncorrect);
    for (const std::string& name : names) {
        const std::string path = PathForCommandIn(name, state.folder);
        const std::vector<std::string> found =
            path.empty() ? std::vector<std::string>{} : ExistingPaths(path, state.folder);
        if (found.empty()) {
            Fail(state, io, "Could Not Find " + (path.empty() ? name : AbsoluteWindowsPath(path, state.folder)));
            continue;
        }
        if (!switches.quiet && NamesEveryFile(name) &&
            !Confirm(io, AbsoluteWindowsPath(path, state.folder) + ", Are you sure (Y/N)? ")) {
            continue;
        }
        for (const std::string& file : found) DeleteOne(file, switches, state, io);
    }
    return {};
}

}  // namespace cadenzor::cmd
