#pragma once

// Small builders for job records and script text used by the job script tests.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "jobscript/build_job_script.h"

namespace cadenzor::testing {

// A job on a later Windows (no version lines), executable in C:\Front,
// closing its window when done (no footer line), no delete or tag lines.
inline JobRecord Job(std::string codec, std::vector<std::string> paths, std::string folder = "D:\\O\\",
                     std::string options = "-x") {
    JobRecord record;
    record.codecName = std::move(codec);
    record.optionsLine = std::move(options);
    record.folderText = std::move(folder);
    record.closeWhenDone = true;
    record.appFolder = "C:\\Front";
    record.tempFolder = "C:\\TEMP\\";
    for (const std::string& path : paths) record.items.push_back({FolderOf(path), SplitPath(path, PathPart::FileName)});
    return record;
}

// Lines joined with CR LF, each line ended by it.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline const std::string kHeader = Lines({"@echo off", "C:", R"(cd "C:\Front")"});

// The script after the three header lines of Job(), or the refusal's text.
inline std::string Body(const JobOutcome& outcome) {
    if (outcome.Refused()) return "REFUSED: " + outcome.refusal->message;
    if (outcome.scriptText.rfind(kHeader, 0) != 0) return "UNEXPECTED HEADER: " + outcome.scriptText;
    return outcome.scriptText.substr(kHeader.size());
}

}  // namespace cadenzor::testing
