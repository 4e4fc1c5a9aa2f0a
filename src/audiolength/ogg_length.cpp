// Ogg Vorbis, Opus, Speex and FLAC: the first page's packet names the codec
// and gives its rate; the content ends at the granule position of the last
// page of that stream whose CRC checks, found by scanning back from the end.

#include <algorithm>
#include <optional>
#include <string>

#include "audiolength/format_parsers.h"
#include "audiolength/measure.h"

namespace cadenzor::audiolength {

namespace {

struct OggStream {
    std::uint64_t rate = 0;
    std::uint64_t preSkip = 0;       // samples at the start that are not played
    std::uint64_t frameSamples = 0;  // the longest frame
};

// Per codec: the identification packet's first bytes, and how its rate,
// pre-skip and frame length are read from that packet.
struct OggCodec {
    std::string_view id;
    OggStream (*read)(std::string_view packet);
};

const OggCodec kCodecs[] = {
    {std::string_view("\x01vorbis", 7),
     [](std::string_view p) { return OggStream{LittleEndian(p, 12, 4), 0, 1ull << (BigEndian(p, 28, 1) >> 4)}; }},
    {"OpusHead", [](std::string_view p) { return OggStream{48000, LittleEndian(p, 10, 2), 960}; }},
    {"Speex   ", [](std::string_view p) { return OggStream{LittleEndian(p, 36, 4), 0, LittleEndian(p, 56, 4)}; }},
    {"\x7F" "FLAC",
     [](std::string_view p) { return OggStream{BigEndian(p, 27, 3) >> 4, 0, BigEndian(p, 19, 2)}; }},
};

constexpr std::size_t kPageHeader = 27;

std::uint32_t OggCrc(std::string_view page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : static_cast<std::uint8_t>(page[i]);
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The whole page at `at` when its header is sound and it lies in the file.
std::optional<std::string> PageAt(Reader& reader, std::uint64_t at) {
    const std::string_view header = reader.Bytes(at, kPageHeader + 255);
    if (header.size() < kPageHeader || !header.starts_with("OggS") || header[4] != 0) return std::nullopt;
    const std::size_t segments = static_cast<std::uint8_t>(header[26]);
    if (header.size() < kPageHeader + segments) return std::nullopt;
    std::size_t size = kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) size += static_cast<std::uint8_t>(header[kPageHeader + i]);
    std::string page(reader.Bytes(at, size));
    if (page.size() < size) return std::nullopt;
    return page;
}

}  // namespace

std::optional<Length> OggContent(Reader& reader, std::uint64_t start) {
    const auto first = PageAt(reader, start);
    if (!first) return std::nullopt;
    const std::size_t segments = static_cast<std::uint8_t>((*first)[26]);
    const std::string_view packet = std::string_view(*first).substr(kPageHeader + segments);
    const auto codec = std::find_if(std::begin(kCodecs), std::end(kCodecs),
                                    [&](const OggCodec& c) { return packet.starts_with(c.id); });
    if (codec == std::end(kCodecs)) return std::nullopt;
    const OggStream stream = codec->read(packet);
    const std::uint64_t serial = LittleEndian(*first, 14, 4);

    // Back from the end in chunks that overlap by a page header.
    constexpr std::size_t kChunk = 128 * 1024;
    for (std::uint64_t end = reader.Size(); end > start;) {
        const std::uint64_t from = std::max<std::uint64_t>(start, end > kChunk ? end - kChunk : 0);
        const std::string chunk(reader.Bytes(from, static_cast<std::size_t>(end - from)));
        if (chunk.size() < end - from) return std::nullopt;
        for (std::size_t at = chunk.rfind("OggS"); at != std::string::npos; at = at ? chunk.rfind("OggS", at - 1) : std::string::npos) {
            const auto page = PageAt(reader, from + at);
            if (!page || LittleEndian(*page, 14, 4) != serial || LittleEndian(*page, 22, 4) != OggCrc(*page)) continue;
            const std::uint64_t granule = LittleEndian(*page, 6, 8);
            if (granule == ~0ull) continue;  // no packet ends on this page
            return SampleLength(granule > stream.preSkip ? granule - stream.preSkip : 0, stream.rate,
                                static_cast<double>(stream.frameSamples));
        }
        if (from == start) break;
        end = from + 3;  // a page header cut by the chunk's start is found in the next one
    }
    return std::nullopt;
}

}  // namespace cadenzor::audiolength
