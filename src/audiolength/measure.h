#pragma once

// The byte-level measurement behind DeclaredLength and ContentLength, on any
// Reader: the public functions run it on a file, the fuzz target on memory.

#include <cstdint>
#include <optional>

#include "audiolength/audio_length.h"
#include "audiolength/reader.h"

namespace cadenzor::audiolength {

// What a parser of ours found. `askTagLib` when the format has no parser of
// ours for this question (or is not recognised): the caller asks TagLib.
struct Outcome {
    std::optional<Length> length;
    bool askTagLib = false;
    double tagLibFrameSeconds = 0.1;  // the frame to report with TagLib's length
};

Outcome MeasureDeclared(Reader& reader);
Outcome MeasureContent(Reader& reader);

// A frame length within what a comparison may allow.
double CappedFrame(double seconds);

// A length of `samples` at `rate` with frames of `frameSamples`; nothing
// when the rate is 0.
std::optional<Length> SampleLength(std::uint64_t samples, std::uint64_t rate, double frameSamples);

}  // namespace cadenzor::audiolength
