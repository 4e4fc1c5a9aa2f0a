// FLAC: STREAMINFO declares the total samples (0 when the encoder could not
// tell); the content is where the last intact frame ends, found by scanning
// back from the end of the file for a frame header whose CRC-8 checks and
// whose frame's CRC-16 checks too.

#include <algorithm>
#include <optional>

#include "audiolength/format_parsers.h"
#include "audiolength/measure.h"

namespace cadenzor::audiolength {

namespace {

struct StreamInfo {
    std::uint64_t rate = 0;
    std::uint64_t maxBlock = 0;
    std::uint64_t maxFrameBytes = 0;  // 0 when unknown
    std::uint64_t totalSamples = 0;   // 0 when unknown
};

std::optional<StreamInfo> ReadStreamInfo(Reader& reader, std::uint64_t start) {
    // "fLaC", then the STREAMINFO block's 4-byte header and its 34 bytes.
    const std::string_view block = reader.Bytes(start + 4, 38);
    if (block.size() < 38 || (block[0] & 0x7F) != 0) return std::nullopt;
    const std::string_view info = block.substr(4);
    StreamInfo stream;
    stream.maxBlock = BigEndian(info, 2, 2);
    stream.maxFrameBytes = BigEndian(info, 7, 3);
    stream.rate = BigEndian(info, 10, 3) >> 4;
    stream.totalSamples = BigEndian(info, 13, 5) & 0xFFFFFFFFFull;
    if (stream.rate == 0) return std::nullopt;
    return stream;
}

std::uint8_t Crc8(std::string_view bytes) {
    std::uint8_t crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::uint16_t Crc16Step(std::uint16_t crc, char c) {
    crc ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(c) << 8);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
    return crc;
}

struct FrameHeader {
    std::size_t size = 0;       // bytes, CRC-8 included
    std::uint64_t number = 0;   // frame number (fixed blocks) or first sample (variable blocks)
    bool variableBlocks = false;
    std::uint64_t blockSize = 0;
};

std::optional<FrameHeader> ParseFrameHeader(std::string_view bytes) {
    if (bytes.size() < 5) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    if (byte(0) != 0xFF || (byte(1) & 0xFE) != 0xF8) return std::nullopt;
    const unsigned blockCode = byte(2) >> 4, rateCode = byte(2) & 0x0F;
    const unsigned channels = byte(3) >> 4, sampleSize = (byte(3) >> 1) & 7;
    if (blockCode == 0 || rateCode == 15 || channels > 10 || sampleSize == 3 || (byte(3) & 1)) return std::nullopt;
    FrameHeader header;
    header.variableBlocks = byte(1) & 1;
    // The frame or sample number, coded like UTF-8 with up to 7 bytes.
    std::size_t at = 4;
    const std::uint8_t lead = byte(at++);
    std::size_t more = 0;
    if (lead < 0x80) {
        header.number = lead;
    } else {
        for (more = 1; more <= 7 && (lead & (0x40 >> (more - 1))); ++more) {
        }
        if (more == 1 || more > 7) return std::nullopt;  // a continuation byte or 0xFF cannot lead
        more -= 1;
        header.number = lead & (0x3F >> more);
        if (bytes.size() < at + more) return std::nullopt;
        for (std::size_t i = 0; i < more; ++i) {
            if ((byte(at) & 0xC0) != 0x80) return std::nullopt;
            header.number = header.number << 6 | (byte(at++) & 0x3F);
        }
    }
    const std::size_t blockBytes = blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
    const std::size_t rateBytes = rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14) ? 2 : 0;
    if (bytes.size() < at + blockBytes + rateBytes + 1) return std::nullopt;
    if (blockBytes) {
        header.blockSize = BigEndian(bytes, at, blockBytes) + 1;
    } else if (blockCode == 1) {
        header.blockSize = 192;
    } else if (blockCode <= 5) {
        header.blockSize = 576u << (blockCode - 2);
    } else {
        header.blockSize = 256u << (blockCode - 8);
    }
    at += blockBytes + rateBytes;
    if (Crc8(bytes.substr(0, at)) != byte(at)) return std::nullopt;
    header.size = at + 1;
    return header;
}

constexpr std::size_t kLongestHeader = 16;

// Where a frame may end: the file's end, the next frame, or a trailing tag.
// The window always reaches the end of the file.
bool FrameMayEndAt(std::string_view window, std::size_t at) {
    const std::string_view rest = window.substr(at);
    return rest.empty() || ParseFrameHeader(rest.substr(0, kLongestHeader)) || rest.starts_with("TAG") ||
           rest.starts_with("APETAGEX") || rest.starts_with("ID3");
}

// True when the frame starting at `at` ends with a CRC-16 that checks.
bool FrameChecks(std::string_view window, std::size_t at, const FrameHeader& header, std::uint64_t maxFrameBytes) {
    const std::size_t limit = maxFrameBytes ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                                  window.size() - at, maxFrameBytes + 2))
                                            : window.size() - at;
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < limit; ++i) {
        crc = Crc16Step(crc, window[at + i]);
        // The CRC over a frame that ends in its own CRC-16 is 0.
        if (crc == 0 && i + 1 > header.size + 2 && FrameMayEndAt(window, at + i + 1)) return true;
    }
    return false;
}

}  // namespace

std::optional<Length> FlacDeclared(Reader& reader, std::uint64_t start) {
    const auto stream = ReadStreamInfo(reader, start);
    if (!stream || stream->totalSamples == 0) return std::nullopt;
    return SampleLength(stream->totalSamples, stream->rate, static_cast<double>(stream->maxBlock));
}

std::optional<Length> FlacContent(Reader& reader, std::uint64_t start) {
    const auto stream = ReadStreamInfo(reader, start);
    const std::uint64_t audioStart = start + 4;
    if (!stream || reader.Size() <= audioStart) return std::nullopt;
    // Only the tail is read: a few of the longest frames, wider when none checks.
    std::uint64_t tail = std::max<std::uint64_t>(4 * stream->maxFrameBytes, 256 * 1024);
    for (;;) {
        tail = std::min<std::uint64_t>({tail, reader.Size() - audioStart, Reader::kMaxRead});
        const std::uint64_t windowStart = reader.Size() - tail;
        const std::string_view window = reader.Bytes(windowStart, static_cast<std::size_t>(tail));
        for (std::size_t at = window.size(); at-- > 0;) {
            if (static_cast<std::uint8_t>(window[at]) != 0xFF) continue;
            const auto header = ParseFrameHeader(window.substr(at, kLongestHeader));
            if (!header || !FrameChecks(window, at, *header, stream->maxFrameBytes)) continue;
            const std::uint64_t unit = header->variableBlocks ? 1 : (stream->maxBlock ? stream->maxBlock : header->blockSize);
            return SampleLength(header->number * unit + header->blockSize, stream->rate,
                                static_cast<double>(stream->maxBlock));
        }
        if (windowStart <= audioStart || tail >= Reader::kMaxRead) return std::nullopt;
        tail *= 4;
    }
}

}  // namespace cadenzor::audiolength
