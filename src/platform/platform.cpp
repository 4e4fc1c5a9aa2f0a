#include "platform/platform.h"

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

// The same folder however it is spelt (links, case, 8.3 names).
bool SameFolder(Platform& platform, const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    const std::optional<FileId> first = platform.ExistingFileId(a);
    const std::optional<FileId> second = platform.ExistingFileId(b);
    return first && second && *first == *second;
}

}  // namespace

// A system whose search cannot tell an unreadable folder from an empty one
// reads every folder that exists.
std::optional<std::vector<FoundEntry>> Platform::ReadFolder(const std::string& folder) {
    if (!IsFolder(folder)) return std::nullopt;
    std::vector<FoundEntry> entries = FindFiles(AddBackslash(folder) + "*");
    std::erase_if(entries, [](const FoundEntry& e) { return e.name == "." || e.name == ".."; });
    return entries;
}

std::string Platform::DataFolder() {
    const std::string executable = ExecutableFolder();
    // Only tests move the executable within a run.
    if (dataFolder_ && dataFolder_->executableFolder == executable) return dataFolder_->dataFolder;
    std::string folder = executable;
    // An installed copy's folder is shared by every user (and root may write
    // it): nobody's settings or scripts belong there.
    const bool portable = !SameFolder(*this, executable, InstalledProgramFolder()) &&
                          (PortableWithoutSettings() || FactsOf(AddBackslash(executable) + kSettingsFileName)) &&
                          CanWriteFolder(executable);
    if (!portable) {
        // With no known per-user folder there is nowhere better to go. One
        // that cannot be made is kept all the same: the program folder must
        // not take the files, and Go and the preset buttons report the
        // writes that fail.
        const std::string user = UserDataFolder();
        if (!user.empty()) {
            MakeSureDirectoryPathExists(AddBackslash(user));
            folder = user;
        }
    }
    dataFolder_ = DataFolderChoice{executable, folder};
    return folder;
}

std::string Platform::InstalledProgramFolder() {
    return FromNativePath(CADENZOR_INSTALLED_PROGRAM_FOLDER);
}

bool Platform::MarkJobStarting(const std::string&, const std::string&) { return true; }

void Platform::ClearJobStart(const std::string&, const std::string&) {}

bool Platform::ProgramInstalled(const std::string&) { return true; }

std::string Platform::EmptyProgramBoxHint(const std::string&) { return {}; }

std::string Platform::DisplayPath(const std::string& windowsPath) { return windowsPath; }

std::string Platform::ParseTypedPath(const std::string& typedText) { return typedText; }

std::optional<std::string> Platform::MissingProgram(const std::string& programFile, bool) {
    if (ProgramInstalled(programFile)) return std::nullopt;
    return DisplayPath(programFile) + ", which is not installed";
}

std::optional<FileFacts> Platform::FactsOf(const std::string& path) {
    const std::optional<FileId> id = ExistingFileId(path);
    if (!id) return std::nullopt;
    return FileFacts{.id = *id, .folder = IsFolder(path)};
}

std::vector<std::optional<FileFacts>> Platform::FactsOfEach(const std::vector<std::string>& paths) {
    std::vector<std::optional<FileFacts>> facts;
    facts.reserve(paths.size());
    for (const std::string& path : paths) facts.push_back(FactsOf(path));
    return facts;
}

bool Platform::CopyCompanionFile(const std::string& source, const std::string& target, const std::string&) {
    if (ExistingFileId(target)) return false;
    const std::optional<std::string> bytes = ReadFile(source);
    return bytes && WriteFile(target, *bytes, false);
}

std::optional<NameRules> Platform::ProbeNameRules(const std::string&) { return std::nullopt; }

std::optional<std::string> Platform::RealFolderPath(const std::string&) { return std::nullopt; }

std::vector<std::string> Platform::GetPrivateProfileStrings(const std::vector<ProfileKey>& keys,
                                                            std::size_t bufferSize,
                                                            const std::string& file) {
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const ProfileKey& k : keys) values.push_back(GetPrivateProfileString(k.section, k.key, bufferSize, file));
    return values;
}

bool Platform::WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& file) {
    bool ok = true;
    for (const ProfileEntry& e : entries) ok = WritePrivateProfileString(e.section, e.key, e.value, file) && ok;
    return ok;
}

}  // namespace cadenzor
