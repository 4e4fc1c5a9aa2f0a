// MPEG audio (MP3, MP2, MP1). A VBR file declares its frame count in a
// Xing/Info or VBRI header in its first frame, and a LAME tag beside it the
// encoder's delay and padding; a CBR file without such a header declares
// its length only by its size and bitrate. The content is the run of
// consecutive intact frames after any ID3v2 tag.

#include <algorithm>
#include <array>
#include <optional>

#include "audiolength/format_parsers.h"
#include "audiolength/measure.h"

namespace cadenzor::audiolength {

namespace {

enum Version { kMpeg1, kMpeg2, kMpeg25 };

// Per version and layer: the bitrates (kbit/s) by index, the samples per
// frame, and the slot size (a layer I frame counts 4-byte slots).
struct LayerFacts {
    std::array<unsigned, 15> kbits;
    unsigned samples;
    unsigned slot;
};

constexpr LayerFacts kLayers[2][3] = {
    {  // MPEG-1: layers I, II, III
     {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, 384, 4},
     {{0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}, 1152, 1},
     {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}, 1152, 1}},
    {  // MPEG-2 and 2.5: layers I, II, III
     {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}, 384, 4},
     {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}, 1152, 1},
     {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}, 576, 1}},
};
constexpr unsigned kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

struct MpegFrame {
    Version version = kMpeg1;
    unsigned layer = 3;
    unsigned rate = 0;
    unsigned kbits = 0;
    unsigned bytes = 0;
    unsigned samples = 0;
    bool mono = false;
    unsigned streamKey = 0;  // version, layer and rate: the same in every frame of a stream
};

std::optional<MpegFrame> ParseHeader(std::string_view header) {
    if (header.size() < 4) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(header[i]); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0) return std::nullopt;
    const unsigned versionBits = (byte(1) >> 3) & 3, layerBits = (byte(1) >> 1) & 3;
    const unsigned bitrateIndex = byte(2) >> 4, rateIndex = (byte(2) >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        (byte(3) & 3) == 2) {
        return std::nullopt;
    }
    MpegFrame frame;
    frame.version = versionBits == 3 ? kMpeg1 : versionBits == 2 ? kMpeg2 : kMpeg25;
    frame.layer = 4 - layerBits;
    const LayerFacts& facts = kLayers[frame.version == kMpeg1 ? 0 : 1][frame.layer - 1];
    frame.rate = kRates[frame.version][rateIndex];
    frame.kbits = facts.kbits[bitrateIndex];
    frame.samples = facts.samples;
    const unsigned padding = (byte(2) >> 1) & 1;
    frame.bytes = (facts.samples / 8 / facts.slot * frame.kbits * 1000 / frame.rate + padding) * facts.slot;
    frame.mono = (byte(3) >> 6) == 3;
    frame.streamKey = (byte(1) & 0x1E) << 8 | (byte(2) & 0x0C);
    return frame;
}

// The VBR header of the first frame, when it has one.
struct VbrHeader {
    std::optional<std::uint64_t> frames;
    std::uint64_t delay = 0;    // samples the encoder put before the audio
    std::uint64_t padding = 0;  // samples it put after
};

std::optional<VbrHeader> ReadVbrHeader(std::string_view frameBytes, const MpegFrame& frame) {
    VbrHeader vbr;
    const std::size_t sideInfo = frame.version == kMpeg1 ? (frame.mono ? 17 : 32) : (frame.mono ? 9 : 17);
    const std::size_t xing = 4 + sideInfo;
    const std::string_view tag = frameBytes.substr(std::min(xing, frameBytes.size()));
    if (frame.layer == 3 && (tag.starts_with("Xing") || tag.starts_with("Info"))) {
        const std::uint64_t flags = BigEndian(tag, 4, 4);
        std::size_t at = 8;
        if (flags & 1) {
            vbr.frames = BigEndian(tag, at, 4);
            at += 4;
        }
        at += (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
        const std::string_view lame = tag.substr(std::min(at, tag.size()));
        if (lame.size() >= 24 && (lame.starts_with("LAME") || lame.starts_with("Lavf") || lame.starts_with("Lavc"))) {
            const std::uint64_t delayAndPadding = BigEndian(lame, 21, 3);
            vbr.delay = delayAndPadding >> 12;
            vbr.padding = delayAndPadding & 0xFFF;
        }
        return vbr;
    }
    const std::string_view vbri = frameBytes.substr(std::min<std::size_t>(36, frameBytes.size()));
    if (vbri.starts_with("VBRI") && vbri.size() >= 18) {
        vbr.frames = BigEndian(vbri, 14, 4);
        return vbr;
    }
    return std::nullopt;
}

struct FirstFrame {
    MpegFrame frame;
    std::optional<VbrHeader> vbr;
};

std::optional<FirstFrame> ReadFirstFrame(Reader& reader, std::uint64_t start) {
    const auto frame = ParseHeader(reader.Bytes(start, 4));
    if (!frame) return std::nullopt;
    return FirstFrame{*frame, ReadVbrHeader(reader.Bytes(start, frame->bytes), *frame)};
}

std::optional<Length> FramesLength(std::uint64_t frames, const FirstFrame& first) {
    const std::uint64_t samples = frames * first.frame.samples;
    const std::uint64_t trimmed = first.vbr ? first.vbr->delay + first.vbr->padding : 0;
    return SampleLength(samples > trimmed ? samples - trimmed : 0, first.frame.rate, first.frame.samples);
}

// The end of the audio: before an ID3v1 tag and an APEv2 tag at the end of the file.
std::uint64_t AudioEnd(Reader& reader) {
    std::uint64_t end = reader.Size();
    if (end >= 128 && reader.Bytes(end - 128, 3) == "TAG") end -= 128;
    if (end >= 32) {
        const std::string_view footer = reader.Bytes(end - 32, 32);
        if (footer.starts_with("APETAGEX")) {
            const std::uint64_t size = LittleEndian(footer, 12, 4) + (LittleEndian(footer, 20, 4) >> 31 ? 32 : 0);
            end -= std::min(size, end);
        }
    }
    return end;
}

}  // namespace

bool StartsMpegFrame(std::string_view head) { return ParseHeader(head).has_value(); }

std::optional<Length> MpegDeclared(Reader& reader, std::uint64_t start) {
    const auto first = ReadFirstFrame(reader, start);
    if (!first) return std::nullopt;
    if (first->vbr && first->vbr->frames) return FramesLength(*first->vbr->frames, *first);
    if (first->vbr) return std::nullopt;  // a VBR header without a frame count
    // CBR: the audio's size at the first frame's bitrate.
    const std::uint64_t end = AudioEnd(reader);
    if (end <= start) return std::nullopt;
    const double seconds = static_cast<double>(end - start) * 8 / (first->frame.kbits * 1000.0);
    return Length{seconds, CappedFrame(static_cast<double>(first->frame.samples) / first->frame.rate)};
}

std::optional<Length> MpegContent(Reader& reader, std::uint64_t start) {
    const auto first = ReadFirstFrame(reader, start);
    if (!first) return std::nullopt;
    std::uint64_t frames = 0;
    std::uint64_t at = start;
    // The VBR header's frame holds no audio.
    if (first->vbr) at += first->frame.bytes;
    for (;;) {
        const auto frame = ParseHeader(reader.Bytes(at, 4));
        if (!frame || frame->streamKey != first->frame.streamKey || frame->bytes > reader.Size() - at) break;
        ++frames;
        at += frame->bytes;
    }
    return FramesLength(frames, *first);
}

}  // namespace cadenzor::audiolength
