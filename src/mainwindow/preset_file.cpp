/*
 * Reads and writes preset files: ParsePresetText splits the file's bytes into options lines and
 * PresetFileText joins them back, and ReadPresetFile and WritePresetFile wrap these two around the
 * platform's file calls.
 */
#include "mainwindow/preset_file.h"

#include "base/text_helpers.h"
#include "platform/file_helpers.h"

namespace cadenzor {

std::vector<std::string> ParsePresetText(const std::string& text) {
    std::vector<std::string> presets;
    std::size_t start = 0;
    while (true) {
        // A lone LF stays inside its line. For "a\r\n\r\nb" the pieces are "a", "" and "b", and
        // the blank one is dropped. A final CR LF leaves an empty last piece that is dropped the
        // same way.
        const std::size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!TrimAll(line).empty()) presets.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return presets;
}

std::string PresetFileText(const std::vector<std::string>& presets) {
    std::string text;
    for (const std::string& preset : presets) text += preset + "\r\n";
    return text;
}

std::optional<std::vector<std::string>> ReadPresetFile(Platform& platform, const std::string& path) {
    if (!PathExists(platform, path)) return std::nullopt;
    const std::optional<std::string> bytes = platform.ReadFile(path);
    // An existing but empty file reads as nothing, not as an empty list.
    if (!bytes || bytes->empty()) return std::nullopt;
    return ParsePresetText(*bytes);
}

bool WritePresetFile(Platform& platform, const std::string& path, const std::vector<std::string>& presets) {
    return platform.WriteFile(path, PresetFileText(presets), false);
}

}  // namespace cadenzor
