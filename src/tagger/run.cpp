/*
 * Parses the command line and builds one Plan whose values and pictures every file shares. It
 * expands "@" list files into paths and tags each file in turn, printing one line per file. Values
 * given on the command line come first; the source file named by options.fromFile, then each
 * file's own name through the scheme or --auto, only fill fields still missing. Command-line
 * errors return kBadCommandLine before any file is touched; a list or source file that cannot be
 * read, or any file that fails, returns kFileFailed.
 */
#include "tagger/run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/posix/descriptor_stream.h"
#include "tagger/auto_layouts.h"
#include "tagger/local_path.h"
#include "tagger/name_scheme.h"
#include "tagger/tag_file.h"
#include "tagger/tagger_options.h"

namespace cadenzor::tagger {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "cadenzor-tag: ";

// What every file gets besides its own name's tags.
struct Plan {
    std::optional<NameScheme> scheme;
    bool autoDetect = false;
    bool anyFormat = false;  // --nocheck
    TagValues fixed;         // the given values, then the source file's
    Pictures pictures;       // the source file's
};

std::vector<std::string> AbsolutePathParts(const std::string& path) {
    std::error_code error;
    return PathParts(fs::absolute(path, error).lexically_normal().string());
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The files to tag: list files are read in place of their "@" entries.
bool ExpandTargets(const std::vector<std::string>& targets, std::vector<std::string>& files,
                   std::ostream& err) {
    // A target starting with "@" names a list file whose paths take its place, in order. One list
    // file that cannot be read stops the run before any file is tagged.
    for (const std::string& target : targets) {
        if (target.front() != '@') {
            files.push_back(target);
            continue;
        }
        const std::string listFile = target.substr(1);
        std::ifstream stream(listFile, std::ios::binary);
        // IsFile refuses a folder or a missing path even where the stream itself opened.
        if (!IsFile(listFile) || !stream) {
            err << kName << "cannot read the list file " << listFile << "\n";
            return false;
        }
        std::ostringstream text;
        text << stream.rdbuf();
        for (std::string& path : ListFilePaths(text.str())) files.push_back(std::move(path));
    }
    return true;
}

bool TagOne(const std::string& path, const Plan& plan, std::ostream& out, std::ostream& err) {
    if (!IsFile(path)) {
        err << kName << "cannot find " << path << "\n";
        return false;
    }
    // The scheme wins over --auto when both are set, and a name that does not fit the scheme fails
    // only this file. Either way, FillMissing keeps the values already present.
    TagValues values = plan.fixed;
    if (plan.scheme || plan.autoDetect) {
        const auto parts = AbsolutePathParts(path);
        if (plan.scheme) {
            const auto found = plan.scheme->Match(parts);
            if (!found) {
                err << kName << "cannot tag " << path << ": the name does not fit the scheme\n";
                return false;
            }
            FillMissing(values, *found);
        } else {
            FillMissing(values, DeriveTags(parts));
        }
    }
    if (values.empty() && plan.pictures.empty()) {
        // Saving would still rewrite the tag blocks; the file stays as it is.
        out << "No tags for " << path << "\n";
        return true;
    }
    const TagFileResult result = WriteTags(path, values, plan.pictures, plan.anyFormat);
    if (!result.ok) {
        err << kName << "cannot tag " << path << ": " << result.error << "\n";
        return false;
    }
    out << "Tagged " << path << "\n";
    return true;
}

int RunWithStreams(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    auto parsed = ParseTaggerOptions(arguments);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        err << kName << *message << "\n";
        return kBadCommandLine;
    }
    const auto& options = std::get<TaggerOptions>(parsed);
    if (options.help) {
        out << UsageText();
        return kSuccess;
    }
    Plan plan{std::nullopt, options.autoDetect, options.noCheck, options.given, {}};
    if (options.scheme) {
        plan.scheme = NameScheme::Parse(*options.scheme);
        if (!plan.scheme) {
            err << kName << "the scheme \"" << *options.scheme
                << "\" names no tag (letters A L N T Y C G X)\n";
            return kBadCommandLine;
        }
    }
    std::vector<std::string> files;
    // A list file that cannot be read counts as a file failure; an empty list after expansion
    // counts as a command-line error.
    if (!ExpandTargets(options.targets, files, err)) return kFileFailed;
    if (files.empty()) {
        err << kName << "no file to tag (--help shows the usage)\n";
        return kBadCommandLine;
    }
    // The source is read once, before the loop, so every file gets the same values and pictures.
    // Its values only fill fields the given ones leave open.
    if (options.fromFile) {
        const TagFileResult source = IsFile(*options.fromFile)
                                         ? ReadTags(*options.fromFile)
                                         : TagFileResult{false, "cannot find it", {}, {}};
        if (!source.ok) {
            err << kName << "cannot read the tags of " << *options.fromFile << ": " << source.error << "\n";
            return kFileFailed;
        }
        // A source without tags, such as a WAV file, is named as --auto
        // reads names: one setting then serves a list of both kinds.
        FillMissing(plan.fixed,
                    source.values.empty() ? DeriveTags(AbsolutePathParts(*options.fromFile)) : source.values);
        plan.pictures = source.pictures;
    }
    bool allTagged = true;
    // TagOne comes before && so that every file is tried, even after one has failed.
    for (const std::string& file : files) allTagged = TagOne(file, plan, out, err) && allTagged;
    return allTagged ? kSuccess : kFileFailed;
}

}  // namespace

// The two streams write to io.out and io.err and live until the run returns.
int Run(const std::vector<std::string>& arguments, StdHandles io) {
    posix::DescriptorStream out(io.out);
    posix::DescriptorStream err(io.err);
    return RunWithStreams(arguments, out, err);
}

}  // namespace cadenzor::tagger
