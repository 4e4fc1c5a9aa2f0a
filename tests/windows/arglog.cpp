// A stand-in for every back-end program in the interpreter comparison. It
// appends what it received to the log file named by ARGLOG_FILE, as UTF-8:
// its own name, each argument, and what arrived on standard input when that
// is a pipe or a file; on Windows also the raw command line, to a second log
// (ARGLOG_FILE with ".cmdline" appended). It then writes one line to standard
// output, creates every not yet existing file that an argument names below
// ARGLOG_ROOT (as an encoder or decoder would write its output), and exits
// with the code that ARGLOG_EXIT gives for its name ("lame.exe=1;flac.exe=3")
// or for a text that one of its arguments holds ("@bad=2"), else 0. On POSIX, where the interpreter hands programs POSIX paths, the
// log shows a path below ARGLOG_ROOT in its Windows form below
// ARGLOG_WINDOWS_ROOT, so that the two logs compare directly.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/win32/win32_api.h"  // first: shellapi.h needs it

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

#ifdef _WIN32
std::string ToUtf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    return out;
}

std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(ToUtf8(wide[i]));
    LocalFree(wide);
    return args;
}

bool StdinIsData() {
    const DWORD type = GetFileType(GetStdHandle(STD_INPUT_HANDLE));
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

bool Exists(const std::string& path) { return GetFileAttributesW(FromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FILE* OpenUtf8(const std::string& path, const char* mode) {
    return _wfopen(FromUtf8(path).c_str(), FromUtf8(mode).c_str());
}

constexpr char kSeparator = '\\';
#else
std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

bool StdinIsData() {
    struct stat info;
    return fstat(0, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode));
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool FolderExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FILE* OpenUtf8(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

constexpr char kSeparator = '/';
#endif

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The argument as a Windows program would have received it.
std::string AsLogged(const std::string& argument) {
#ifdef _WIN32
    return argument;
#else
    const std::string root = Env("ARGLOG_ROOT");
    const std::size_t at = root.empty() ? std::string::npos : argument.find(root);
    if (at == std::string::npos) return argument;
    std::string rest = argument.substr(at + root.size());
    for (char& c : rest) {
        if (c == '/') c = '\\';
    }
    return argument.substr(0, at) + Env("ARGLOG_WINDOWS_ROOT") + rest;
#endif
}

int ExitCodeFor(const std::string& name, const std::vector<std::string>& args) {
    const std::string table = Env("ARGLOG_EXIT");
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find(';', start);
        if (end == std::string::npos) end = table.size();
        const std::string entry = table.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = entry.rfind('=');
        if (equals == std::string::npos) continue;
        const std::string key = entry.substr(0, equals);
        const int code = std::atoi(entry.c_str() + equals + 1);
        if (key == name) return code;
        if (key.starts_with("@")) {
            for (std::size_t i = 1; i < args.size(); ++i) {
                if (args[i].find(key.substr(1)) != std::string::npos) return code;
            }
        }
    }
    return 0;
}

std::string ReadStdin() {
    std::string bytes;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes.append(chunk, got);
    return bytes;
}

}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    const std::vector<std::string> args = Arguments();
#else
    const std::vector<std::string> args = Arguments(argc, argv);
#endif
    const std::string name = BaseName(args.empty() ? std::string("?") : args[0]);

    std::string record = "run " + name + "\n";
    for (std::size_t i = 1; i < args.size(); ++i) record += "  arg " + AsLogged(args[i]) + "\n";
    if (StdinIsData()) record += "  stdin " + ReadStdin() + "\n";

    const std::string logPath = Env("ARGLOG_FILE");
    if (FILE* log = OpenUtf8(logPath, "ab")) {
        std::fputs(record.c_str(), log);
        std::fclose(log);
    }
#ifdef _WIN32
    if (FILE* log = OpenUtf8(logPath + ".cmdline", "ab")) {
        std::fputs((ToUtf8(GetCommandLineW()) + "\n").c_str(), log);
        std::fclose(log);
    }
#endif

    std::printf("%s wrote this\n", name.c_str());
    std::fflush(stdout);

    // Outputs: files named below the root that do not exist yet, in folders
    // that do.
    const std::string root = Env("ARGLOG_ROOT");
    for (std::size_t i = 1; i < args.size() && !root.empty(); ++i) {
        const std::size_t at = args[i].find(root);
        if (at == std::string::npos) continue;
        const std::string path = args[i].substr(at);
        const std::size_t slash = path.find_last_of(kSeparator);
        if (Exists(path) || slash == std::string::npos || !FolderExists(path.substr(0, slash))) continue;
        if (FILE* out = OpenUtf8(path, "wb")) {
            std::fputs(("made by " + name + "\n").c_str(), out);
            std::fclose(out);
        }
    }
    return ExitCodeFor(name, args);
}
