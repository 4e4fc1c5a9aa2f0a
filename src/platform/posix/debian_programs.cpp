#include "platform/posix/debian_programs.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/posix/windows_paths.h"

namespace cadenzor::posix {

namespace {

using Arguments = std::vector<std::string>;

bool IsFileArgument(const std::string& argument) { return argument == "-" || !argument.starts_with('-'); }

bool ReadsStandardInput(const Arguments& arguments) {
    return std::find(arguments.begin() + 1, arguments.end(), "-") != arguments.end();
}

bool WritesStandardOutput(const Arguments& arguments) { return arguments.size() > 1 && arguments.back() == "-"; }

void InsertAfterProgram(Arguments& arguments, std::initializer_list<const char*> switches) {
    arguments.insert(arguments.begin() + 1, switches.begin(), switches.end());
}

// WavPack 5 reads every plain name as another input: the output needs "-o".
// The scripts put the files last, the output after the input, so a command
// naming two files gets "-o" before the last one. valueSwitches take the
// next argument as their value, which is no file.
void PutOutputSwitch(Arguments& arguments, std::initializer_list<std::string_view> valueSwitches) {
    std::size_t files = 0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (std::ranges::find(valueSwitches, arguments[i]) != valueSwitches.end()) {
            ++i;
        } else if (IsFileArgument(arguments[i])) {
            ++files;
        }
    }
    const std::size_t last = arguments.size() - 1;
    if (files < 2 || !IsFileArgument(arguments[last]) || arguments[last - 1] == "-o") return;
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(last), "-o");
}

// -y: a console job must not wait on "overwrite (yes/no/all)?", and
// replacing its own output is what the other encoders do. -i: the WAV header
// that reaches a pipe from faad or lame names no true length.
void WavPackEncoder(Arguments& arguments) {
    PutOutputSwitch(arguments, {"-w", "--write-binary-tag"});
    if (ReadsStandardInput(arguments)) InsertAfterProgram(arguments, {"-i"});
    InsertAfterProgram(arguments, {"-y"});
}

void WavPackDecoder(Arguments& arguments) { PutOutputSwitch(arguments, {}); }

// The pipe form "oggdec -o SRC" means "decode SRC to standard output";
// Debian's oggdec reads it as an output name and finds no input.
void OggDecoder(Arguments& arguments) {
    if (arguments.size() == 3 && arguments[1] == "-o") arguments = {arguments[0], "-Q", "-o", "-", arguments[2]};
}

// The pipes into oggenc carry headerless samples ("-r"), which oggenc takes
// as 44.1 kHz 16-bit stereo whatever they are: a 48 kHz or mono source came
// out at another speed, and with two channels. So the decoders feeding it
// (lame --decode -t, mpcdec --raw) write a WAV header instead, and oggenc
// reads the format from it; its length, on a pipe, is not the true one.
void OggEncoder(Arguments& arguments) {
    if (ReadsStandardInput(arguments))
        std::ranges::replace(arguments, std::string("-r"), std::string("--ignorelength"));
}

// "-t" (no WAV header) only matters when decoding.
void LameCodec(Arguments& arguments) {
    if (WritesStandardOutput(arguments) && std::ranges::find(arguments, "--decode") != arguments.end())
        std::erase(arguments, std::string("-t"));
}

// Debian's mpcdec knows none of --silent, --raw and --raw-be: it stops at
// them, writes nothing and exits 0. Without them it writes a WAV file, which
// every encoder reading the pipe takes (LAME's -t only concerns decoding,
// and oggenc reads WAV as above).
void MusePackDecoder(Arguments& arguments) {
    std::erase_if(arguments, [](const std::string& argument) {
        return argument == "--silent" || argument == "--raw-be" || argument == "--raw";
    });
}

// faad writes a WAV header to a pipe whose data length is 0 (lame one of
// 0x7fffffff); flac stops at the first unless it ignores the sizes.
void FlacCodec(Arguments& arguments) {
    if (ReadsStandardInput(arguments)) InsertAfterProgram(arguments, {"--ignore-chunk-sizes"});
}

// The WAV header that reaches a pipe from faad, lame or ffmpeg names no true
// length; opusenc stops where it says the data ends unless told to ignore it.
void OpusEncoder(Arguments& arguments) {
    if (ReadsStandardInput(arguments)) InsertAfterProgram(arguments, {"--ignorelength"});
}

// An input folder's patterns name every format loudgain tags; a pattern that
// matched no file reaches it as written, and loudgain stops at a file it
// cannot open without tagging the others.
void LoudGain(Arguments& arguments) {
    std::erase_if(arguments, [](const std::string& argument) {
        return argument.find_first_of("*?") != std::string::npos;
    });
}

// clang-format off
constexpr DebianProgram kPrograms[] = {
    {"faad.exe",       "faad",         "faad"},
    {"lame.exe",       "lame",         "lame",            LameCodec},
    {"madplay.exe",    "madplay",      "madplay"},
    {"mppenc.exe",     "mpcenc",       "musepack-tools"},
    {"mppdec.exe",     "mpcdec",       "musepack-tools",  MusePackDecoder},
    {"oggenc.exe",     "oggenc",       "vorbis-tools",    OggEncoder},
    {"oggdec.exe",     "oggdec",       "vorbis-tools",    OggDecoder},
    {"speexenc.exe",   "speexenc",     "speex"},
    {"speexdec.exe",   "speexdec",     "speex"},
    {"toolame.exe",    "twolame",      "twolame"},
    {"flac.exe",       "flac",         "flac",            FlacCodec},
    {"wavpack.exe",    "wavpack",      "wavpack",         WavPackEncoder},
    {"wvunpack.exe",   "wvunpack",     "wavpack",         WavPackDecoder},
    // The gain tools write their tags or gains into the files themselves;
    // vorbisgain writes a new file and renames it over the old one.
    {"mp3gain.exe",    "mp3gain",      "mp3gain",         nullptr,  FileEdits::InPlace},
    {"replaygain.exe", "mpcgain",      "musepack-tools",  nullptr,  FileEdits::InPlace},
    {"vorbisgain.exe", "vorbisgain",   "vorbisgain"},
    {"tag.exe",        "cadenzor-tag", "cadenzor"},
    {"opusenc.exe",    "opusenc",      "opus-tools",      OpusEncoder},
    {"opusdec.exe",    "opusdec",      "opus-tools"},
    {"loudgain.exe",   "loudgain",     "loudgain",        LoudGain, FileEdits::InPlace},
    // Not packaged: ffmpeg stands in for their decoding forms (decoder_stand_in.h).
    {"mac.exe",        "mac",          ""},
    {"shorten.exe",    "shorten",      ""},
    {"ttaenc.exe",     "ttaenc",       ""},
    {"ffmpeg.exe",     "ffmpeg",       "ffmpeg"},
};
// clang-format on

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view WithoutExe(std::string_view name) {
    if (name.size() > 4 && SameNoCase(name.substr(name.size() - 4), ".exe")) name.remove_suffix(4);
    return name;
}

const DebianProgram* ProgramNamed(std::string_view fileName) {
    const auto it = std::ranges::find(kPrograms, fileName, &DebianProgram::debianName);
    return it == std::end(kPrograms) ? nullptr : &*it;
}

bool IsProgramFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> AsWrittenOrWithoutExe(const std::string& path) {
    if (IsProgramFile(path)) return path;
    const std::string bare(WithoutExe(path));
    if (bare.size() != path.size() && IsProgramFile(bare)) return bare;
    return std::nullopt;
}

}  // namespace

std::span<const DebianProgram> DebianPrograms() { return kPrograms; }

const DebianProgram* DebianRowFor(std::string_view windowsName) {
    if (windowsName.find_first_of("\\/:") != std::string_view::npos) return nullptr;
    const auto it = std::ranges::find_if(
        kPrograms, [&](const DebianProgram& program) { return SameNoCase(program.windowsName, windowsName); });
    return it == std::end(kPrograms) ? nullptr : &*it;
}

std::optional<std::string_view> DebianNameFor(std::string_view windowsName) {
    const DebianProgram* program = DebianRowFor(windowsName);
    if (program == nullptr) return std::nullopt;
    return program->debianName;
}

const DebianProgram* DebianProgramAt(const std::string& programPath) {
    namespace fs = std::filesystem;
    if (const DebianProgram* program = ProgramNamed(fs::path(programPath).filename().string())) return program;
    std::error_code error;
    const fs::path target = fs::canonical(programPath, error);
    return error ? nullptr : ProgramNamed(target.filename().string());
}

void BridgeArguments(const std::string& programPath, std::vector<std::string>& arguments) {
    if (arguments.empty()) return;
    const DebianProgram* program = DebianProgramAt(programPath);
    if (program && program->rewrite) program->rewrite(arguments);
}

std::optional<std::string> FindInstalledProgram(const std::string& programFile, const std::string& executableFolder,
                                                std::string_view searchPath) {
    if (programFile.empty()) return std::nullopt;
    const std::string folder = ToPosixPath(executableFolder).value_or("");
    if (programFile.find_first_of("\\/:") != std::string::npos) {
        std::optional<std::string> path = ToPosixPath(programFile);
        if (!path) return std::nullopt;
        // A relative path is taken from the executable's folder, where the
        // job script runs its programs.
        if (!path->starts_with('/')) path = folder + "/" + *path;
        return AsWrittenOrWithoutExe(*path);
    }
    std::vector<std::string> folders{folder};
    for (std::size_t start = 0; start <= searchPath.size();) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        folders.emplace_back(searchPath.substr(start, end - start));
        start = end + 1;
    }
    const std::optional<std::string_view> debianName = DebianNameFor(programFile);
    for (const std::string& candidate : folders) {
        if (!candidate.starts_with('/')) continue;
        const std::string prefix = candidate.ends_with('/') ? candidate : candidate + "/";
        if (debianName && IsProgramFile(prefix + std::string(*debianName))) return prefix + std::string(*debianName);
        if (auto found = AsWrittenOrWithoutExe(prefix + programFile)) return found;
    }
    return std::nullopt;
}

}  // namespace cadenzor::posix
