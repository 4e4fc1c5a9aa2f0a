#pragma once

// Preset files: one options line per line, CR LF after every line, bytes in
// the ANSI code page. Reading skips lines that are blank after trimming and
// keeps the others exactly as they stand.

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace cadenzor {

// The lines of a preset file's text; only CR LF ends a line.
std::vector<std::string> ParsePresetText(const std::string& text);
// The file text for a list of presets; no presets make an empty file.
std::string PresetFileText(const std::vector<std::string>& presets);

// The presets of the file at the Windows path; nothing when the file is
// missing or empty (or unreadable).
std::optional<std::vector<std::string>> ReadPresetFile(Platform& platform, const std::string& path);
// Replaces the file with the presets; false when it could not be written.
bool WritePresetFile(Platform& platform, const std::string& path, const std::vector<std::string>& presets);

}  // namespace cadenzor
