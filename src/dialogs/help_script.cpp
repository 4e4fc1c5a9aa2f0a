#include "dialogs/help_script.h"

#include "jobscript/catalogue.h"
#include "jobscript/command_template.h"

namespace cadenzor {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Every NT-family console closes with its script, so the help must wait for
// a key there: on NT 4, 2000 and XP, on every later Windows (which none of
// the version tests names) and under cadenzor-cmd. Only the Windows 95 line
// keeps its window open by itself.
bool ClosesWithScript(const OsFacts& os) { return !(os.IsWin95 || os.IsWin98OrLater || os.IsWinME); }

// The drive and folder lines that make the system's own folder current.
void AddChangeToFolder(std::string& script, const std::string& appFolder) {
    script += kCrLf;
    script += appFolder.substr(0, 2);
    script += kCrLf;
    // The interpreter would expand a "%" of the folder name; doubled, it stands.
    script += "cd " + Quoted(EscapePercent(appFolder));
}

}  // namespace

const std::string_view* HelpSwitch(std::string_view codecName) {
    const ToolEntry* tool = FindByCodecName(codecName);
    return tool ? &tool->helpSwitch : nullptr;
}

bool HelpRunsHidden(std::string_view codecName) {
    const ToolEntry* tool = FindByCodecName(codecName);
    return tool && tool->helpRunsHidden;
}

std::string_view HelpToolKey(std::string_view codecName) {
    const ToolEntry* tool = FindByCodecName(codecName);
    if (!tool) return {};
    return tool->launcher.empty() ? tool->key : tool->launcher;
}

std::string CodecHelpScript(std::string_view codecName, const std::string& programPath,
                            const std::string& appFolder, const OsFacts& os) {
    std::string script = "@echo off";
    const std::string_view* helpSwitch = HelpSwitch(codecName);
    if (helpSwitch) {
        if (programPath.find(':') == std::string::npos) AddChangeToFolder(script, appFolder);
        script += kCrLf;
        script += Quoted(programPath);
        script += *helpSwitch;
    }
    if (ClosesWithScript(os) && !HelpRunsHidden(codecName)) {
        script += kCrLf;
        script += "echo.";
        script += kCrLf;
        script += "pause";
    }
    return script;
}

std::string TagHelpScript(const std::string& tagPath, const OsFacts& os) {
    std::string script = "@echo off";
    script += kCrLf;
    script += Quoted(tagPath) + " --help | more";
    if (ClosesWithScript(os)) {
        script += kCrLf;
        script += "pause";
    }
    return script;
}

std::string ProgramWindowScript(const std::string& programPath, const std::string& appFolder) {
    std::string script = "@echo off";
    AddChangeToFolder(script, appFolder);
    script += kCrLf;
    script += Quoted(programPath);
    return script;
}

std::string HelpScriptPath(const std::string& tempFolder, bool rootedWithoutTemp) {
    if (tempFolder.empty()) return rootedWithoutTemp ? "\\help.bat" : "help.bat";
    return tempFolder + "help.bat";
}

std::string HelpButtonTooltip(std::string_view codecName) { return std::string(codecName) + " help"; }

}  // namespace cadenzor
