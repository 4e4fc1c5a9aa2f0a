/*
 * Routes every settings read and write to the Platform's private-profile calls, putting the
 * default settings file in place of an empty file name.
 */
#include "settings/settings_file.h"

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

// The default path is worked out again from the data folder on each call.
std::string FileOrDefault(Platform& platform, const std::string& file) {
    return file.empty() ? DefaultSettingsFile(platform) : file;
}

}  // namespace

std::string DefaultSettingsFile(Platform& platform) {
    // AddBackslash keeps a root folder ("Z:\") from doubling its backslash.
    return AddBackslash(platform.DataFolder()) + kSettingsFileName;
}

bool SettingsFileExists(Platform& platform, const std::string& file) {
    // The file counts as existing only when the platform can give it a file id.
    return platform.ExistingFileId(FileOrDefault(platform, file)).has_value();
}

std::string ReadSetting(Platform& platform, const std::string& section, const std::string& key,
                        const std::string& file) {
    return platform.GetPrivateProfileString(section, key, kWholeProfileValue, FileOrDefault(platform, file));
}

bool WriteSetting(Platform& platform, const std::string& section, const std::string& key,
                  const std::string& value, const std::string& file) {
    return platform.WritePrivateProfileString(section, key, value, FileOrDefault(platform, file));
}

std::vector<std::string> ReadSettings(Platform& platform, const std::vector<ProfileKey>& keys,
                                      const std::string& file) {
    // The values come back from the platform in the order of the keys.
    return platform.GetPrivateProfileStrings(keys, kWholeProfileValue, FileOrDefault(platform, file));
}

bool WriteSettings(Platform& platform, const std::vector<ProfileEntry>& entries, const std::string& file) {
    // The whole entry list goes to the platform in one call, so it may write the file just once.
    return platform.WritePrivateProfileStrings(entries, FileOrDefault(platform, file));
}

}  // namespace cadenzor
