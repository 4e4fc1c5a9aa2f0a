#pragma once

// The tagger's command line, as the job scripts write it.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tagger/tag_values.h"

namespace cadenzor::tagger {

struct TaggerOptions {
    bool help = false;
    bool autoDetect = false;              // --auto
    bool noCheck = false;                 // --nocheck
    std::optional<std::string> scheme;    // --scheme, a letter code
    std::optional<std::string> fromFile;  // --fromfile, POSIX path
    TagValues given;                      // --album, --artist, ...
    // In the order given: plain files and "@" list files, as POSIX paths
    // (a list file keeps its "@").
    std::vector<std::string> targets;
};

// The options, or the one-line message for a command line that is wrong.
std::variant<TaggerOptions, std::string> ParseTaggerOptions(const std::vector<std::string>& arguments);

// The usage text --help prints.
std::string UsageText();

}  // namespace cadenzor::tagger
