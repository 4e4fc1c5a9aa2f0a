#include "dialogs/tool_help.h"

#include "dialogs/dialog_settings.h"
#include "dialogs/help_script.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "platform/qt/dialog_seams.h"

namespace cadenzor {
namespace {

OsFacts CurrentOsFacts(Platform& platform) {
    const VersionInfo v = platform.GetVersion();
    return OsFactsFor(v.ok, v.platformId, v.major, v.minor);
}

// Replaces help.bat and starts it; a failed write or start is not reported.
// Without a temporary folder of our own it is not written at all, and that
// is said: the current folder or the drive's root, where it would go
// otherwise, may be anybody's.
void WriteAndStart(Platform& platform, ScriptStarter& starter, const std::string& script, bool hidden) {
    const std::string tempFolder = TempFolder(platform);
    if (tempFolder.empty()) {
        ShowMessage(nullptr, "There is no temporary folder for help.bat, so the help was not shown.",
                    MessageIcon::Warning);
        return;
    }
    const std::string path = HelpScriptPath(tempFolder, true);
    try {
        WriteTextFile(platform, script, path, false);
    } catch (const WriteError&) {
        return;
    }
    starter.Start({.scriptPath = path, .console = !hidden});
}

}  // namespace

void ShowCodecHelp(const std::string& codecName, ScriptStarter& starter) {
    Platform& platform = CurrentPlatform();
    const std::string_view key = HelpToolKey(codecName);
    const std::string programPath = key.empty() ? std::string() : ProgramPath(key);
    const std::string script =
        CodecHelpScript(codecName, programPath, platform.ExecutableFolder(), CurrentOsFacts(platform));
    WriteAndStart(platform, starter, script, HelpRunsHidden(codecName));
}

void ShowTagHelp(ScriptStarter& starter) {
    Platform& platform = CurrentPlatform();
    const std::string script = TagHelpScript(ProgramPath("tag"), CurrentOsFacts(platform));
    WriteAndStart(platform, starter, script, false);
}

void StartProgramWindow(std::string_view toolKey, ScriptStarter& starter) {
    Platform& platform = CurrentPlatform();
    const std::string script = ProgramWindowScript(ProgramPath(toolKey), platform.ExecutableFolder());
    WriteAndStart(platform, starter, script, true);
}

}  // namespace cadenzor
