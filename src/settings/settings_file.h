#pragma once

// One value of the settings file, or many at once, through the platform's
// private-profile calls. An empty file name means the default settings file,
// Cadenzor.ini in the data folder (beside the executable for a portable copy).

#include <string>
#include <vector>

#include "platform/platform.h"

namespace cadenzor {

// The data folder (Platform::DataFolder) followed by "\Cadenzor.ini".
std::string DefaultSettingsFile(Platform& platform);

// Whether the settings file exists: a start without it is a first start.
bool SettingsFileExists(Platform& platform, const std::string& file = {});

// The value of one key, whole however long; the empty text when it is
// missing.
std::string ReadSetting(Platform& platform, const std::string& section, const std::string& key,
                        const std::string& file = {});
// False when the file could not be written; the store's callers ignore it.
bool WriteSetting(Platform& platform, const std::string& section, const std::string& key,
                  const std::string& value, const std::string& file = {});

// The same for a whole form: the values come back in the order of the keys,
// and the file ends up as it would after one WriteSetting per entry, in
// order; the platform may read and write it just once.
std::vector<std::string> ReadSettings(Platform& platform, const std::vector<ProfileKey>& keys,
                                      const std::string& file = {});
bool WriteSettings(Platform& platform, const std::vector<ProfileEntry>& entries,
                   const std::string& file = {});

}  // namespace cadenzor
