#include "dialogs/tool_help.h"

#include "dialogs/dialog_settings.h"
#include "dialogs/help_script.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"

namespace cadenzor {
namespace {

OsFacts CurrentOsFacts(Platform& platform) {
    const VersionInfo v = platform.GetVersion();
    return OsFactsFor(v.ok, v.platformId, v.major, v.minor);
}

// Replaces help.bat and starts it; nothing is reported when either fails.
void WriteAndStart(Platform& platform, const std::string& script, const std::string& path, bool hidden) {
    try {
        WriteTextFile(platform, script, path, false);
    } catch (const WriteError&) {
        return;
    }
    if (hidden)
        platform.StartHidden(path);
    else
        platform.StartScript(path, false);
}

}  // namespace

void ShowCodecHelp(const std::string& codecName) {
    Platform& platform = CurrentPlatform();
    const std::string_view key = HelpToolKey(codecName);
    const std::string programPath = key.empty() ? std::string() : ProgramPath(key);
    const std::string script =
        CodecHelpScript(codecName, programPath, platform.ExecutableFolder(), CurrentOsFacts(platform));
    WriteAndStart(platform, script, HelpScriptPath(TempFolder(platform), true), HelpRunsHidden(codecName));
}

void ShowTagHelp() {
    Platform& platform = CurrentPlatform();
    const std::string script = TagHelpScript(ProgramPath("tag"), CurrentOsFacts(platform));
    WriteAndStart(platform, script, HelpScriptPath(TempFolder(platform), false), false);
}

void StartNEncode() {
    Platform& platform = CurrentPlatform();
    const std::string script = NEncodeScript(ProgramPath("nencode"), platform.ExecutableFolder());
    WriteAndStart(platform, script, HelpScriptPath(TempFolder(platform), true), true);
}

}  // namespace cadenzor
