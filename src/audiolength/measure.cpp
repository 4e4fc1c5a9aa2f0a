#include "audiolength/measure.h"

#include <algorithm>
#include <string_view>

#include "audiolength/format_parsers.h"

namespace cadenzor::audiolength {

namespace {

struct Magic {
    std::size_t at = 0;
    std::string_view bytes;
};

// What tells each format by its first bytes, and how its lengths are read.
// A parser left empty means TagLib answers that question for the format.
struct Format {
    Magic magic;
    Magic moreMagic;                                 // a second mark, when the first is shared
    bool (*recognises)(std::string_view head) = nullptr;  // for a format without fixed magic
    Parser declared = nullptr;
    Parser content = nullptr;
    double tagLibFrameSeconds = 0.1;
};

const Format kFormats[] = {
    {{0, "RIFF"}, {8, "WAVE"}, nullptr, WavDeclared, WavContent},
    {{0, "fLaC"}, {}, nullptr, FlacDeclared, FlacContent},
    {{0, "OggS"}, {}, nullptr, nullptr, OggContent, 0.05},   // Vorbis, Opus, Speex, FLAC: frames within 50 ms
    {{0, "MPCK"}, {}, nullptr, nullptr, MusepackContent},   // MusePack SV8
    {{0, "MP+"}, {}, nullptr, nullptr, nullptr, 1152.0 / 44100},  // MusePack SV7
    {{0, "wvpk"}, {}, nullptr, nullptr, WavpackContent},
    {{0, "MAC "}, {}, nullptr, nullptr, nullptr},            // Monkey's Audio
    {{4, "ftyp"}, {}, nullptr, nullptr, nullptr, 0.05},      // MP4 / M4A (TagLib counts whole ms)
    {{0, "FORM"}, {8, "AIFF"}, nullptr, nullptr, nullptr, 0.01},
    {{0, "FORM"}, {8, "AIFC"}, nullptr, nullptr, nullptr, 0.01},
    {{}, {}, StartsMpegFrame, MpegDeclared, MpegContent},
};

bool Has(std::string_view head, const Magic& magic) {
    return magic.at <= head.size() && head.substr(magic.at).starts_with(magic.bytes);
}

const Format* Recognised(std::string_view head) {
    for (const Format& format : kFormats) {
        const bool matches = format.recognises ? format.recognises(head)
                                               : Has(head, format.magic) && Has(head, format.moreMagic);
        if (matches) return &format;
    }
    return nullptr;
}

Outcome Measure(Reader& reader, Parser Format::*which) {
    const std::uint64_t start = Id3v2Size(reader, 0);
    const Format* format = Recognised(reader.Bytes(start, 16));
    if (!format || !(format->*which)) {
        return {std::nullopt, true, format ? format->tagLibFrameSeconds : 0.1};
    }
    return {(format->*which)(reader, start)};
}

}  // namespace

Outcome MeasureDeclared(Reader& reader) { return Measure(reader, &Format::declared); }
Outcome MeasureContent(Reader& reader) { return Measure(reader, &Format::content); }

double CappedFrame(double seconds) { return std::clamp(seconds, 0.0, 0.1); }

std::optional<Length> SampleLength(std::uint64_t samples, std::uint64_t rate, double frameSamples) {
    if (rate == 0) return std::nullopt;
    const double perSecond = static_cast<double>(rate);
    return Length{static_cast<double>(samples) / perSecond, CappedFrame(frameSamples / perSecond)};
}

}  // namespace cadenzor::audiolength
