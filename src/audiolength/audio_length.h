#pragma once

// The playing length of an audio file, as its header declares it and as its
// content really holds it. The job runner deletes a source only when each
// output holds at least the length the source declares.

#include <optional>
#include <string>

namespace cadenzor::audiolength {

struct Length {
    double seconds = 0;       // playing length
    double frameSeconds = 0;  // one frame of this format: the tolerance a comparison allows (at most 0.1 s)
};

// What the file's header declares; nothing when it declares no length or
// cannot be read. Formats without a parser of ours ask TagLib.
std::optional<Length> DeclaredLength(const std::string& path);

// What the file's content really holds, whatever its header promises: a cut
// file is shorter. Formats without a parser of ours ask TagLib.
std::optional<Length> ContentLength(const std::string& path);

// True when `output` holds at least the length `source` declares, within the
// larger of the two frames (never more than 0.1 s). `why` gets a short reason
// when false.
bool OutputComplete(const std::string& source, const std::string& output, std::string& why);

// True when `edited`, a file a program changed in place, still holds the
// audio its copy `original` holds (their contents compared within the larger
// frame), or when the original's length cannot be measured. `why` gets a
// short reason when false.
bool StillWhole(const std::string& original, const std::string& edited, std::string& why);

}  // namespace cadenzor::audiolength
