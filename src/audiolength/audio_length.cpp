/*
 * Turns the byte-level measurement into the public length checks. Measured opens the file, runs
 * the declared or content parser on it, and when that parser asks, gets TagLib's seconds through
 * the already-open descriptor, paired with the format's capped frame. Holds measures a file's
 * content and compares it with a wanted length. OutputComplete wants the source's declared length;
 * StillWhole wants the original's content length.
 */
#include "audiolength/audio_length.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "audiolength/measure.h"
#include "audiolength/taglib_length.h"

namespace cadenzor::audiolength {

namespace {

std::optional<Length> Measured(const std::string& path, Outcome (*measure)(Reader&)) {
    std::FILE* file = nullptr;
    std::uint64_t size = 0;
    // A file that cannot be opened yields nothing, and TagLib is not tried.
    if (!FileReader::Open(path, file, size)) return std::nullopt;
    FileReader reader(file, size);
    const Outcome outcome = measure(reader);
    if (!outcome.askTagLib) return outcome.length;
    // The file opened and found regular, not its path again: a pipe put in
    // its place meanwhile would hang TagLib's open.
    const auto seconds = TagLibSeconds(path, reader.Descriptor());
    if (!seconds) return std::nullopt;
    return Length{*seconds, CappedFrame(outcome.tagLibFrameSeconds)};
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// Whether a file of which `what` speaks holds the wanted length.
bool Holds(const Length& wanted, const std::string& path, const std::string& what, std::string& why) {
    const auto held = ContentLength(path);
    if (!held) {
        why = what + " cannot be read";
        return false;
    }
    // Example: wanted frame 0.026 s and held frame 0.05 s give a tolerance of 0.05 s, so a held
    // 179.96 s passes against a wanted 180.0 s.
    const double tolerance = CappedFrame(std::max(wanted.frameSeconds, held->frameSeconds));
    if (held->seconds + tolerance >= wanted.seconds) {
        why.clear();
        return true;
    }
    why = what + " holds " + Seconds(held->seconds) + " of " + Seconds(wanted.seconds);
    return false;
}

}  // namespace

std::optional<Length> DeclaredLength(const std::string& path) { return Measured(path, MeasureDeclared); }

std::optional<Length> ContentLength(const std::string& path) { return Measured(path, MeasureContent); }

bool OutputComplete(const std::string& source, const std::string& output, std::string& why) {
    const auto wanted = DeclaredLength(source);
    if (!wanted) {
        why = "the source declares no length";
        return false;
    }
    return Holds(*wanted, output, "the output", why);
}

bool StillWhole(const std::string& original, const std::string& edited, std::string& why) {
    const auto wanted = ContentLength(original);
    if (!wanted) {
        // An original whose length cannot be measured gives no grounds to reject the edit, so it
        // counts as whole.
        why.clear();
        return true;
    }
    return Holds(*wanted, edited, "it", why);
}

}  // namespace cadenzor::audiolength
