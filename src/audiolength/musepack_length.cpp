// MusePack SV8: a stream of packets, each a two-letter key and its size.
// The stream header ("SH") declares the samples; the content is what the
// complete audio packets ("AP") hold, so a cut file counts fewer of them.

#include <algorithm>
#include <cctype>
#include <optional>

#include "audiolength/format_parsers.h"
#include "audiolength/measure.h"

namespace cadenzor::audiolength {

namespace {

constexpr std::uint64_t kFrameSamples = 1152;
constexpr std::uint64_t kRates[] = {44100, 48000, 37800, 32000};

// A size coded 7 bits a byte, high bit set on all but the last byte.
std::optional<std::uint64_t> ReadVarSize(std::string_view bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 9 && at < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
}

struct Packet {
    std::string_view key;
    std::uint64_t size = 0;        // the whole packet, key and size included
    std::size_t headerBytes = 0;  // key and size
};

std::optional<Packet> ReadPacket(std::string_view bytes) {
    std::size_t at = 2;
    if (bytes.size() < 3 || !std::isupper(static_cast<unsigned char>(bytes[0])) ||
        !std::isupper(static_cast<unsigned char>(bytes[1]))) {
        return std::nullopt;
    }
    const auto size = ReadVarSize(bytes, at);
    if (!size || *size < at) return std::nullopt;
    return Packet{bytes.substr(0, 2), *size, at};
}

struct StreamHeader {
    std::uint64_t samples = 0;
    std::uint64_t silence = 0;  // samples at the start that are not played
    std::uint64_t rate = 0;
    std::uint64_t packetSamples = 0;
};

std::optional<StreamHeader> ReadStreamHeader(std::string_view body) {
    std::size_t at = 5;  // CRC-32 and version
    StreamHeader header;
    const auto samples = ReadVarSize(body, at);
    const auto silence = ReadVarSize(body, at);
    if (!samples || !silence || at + 2 > body.size()) return std::nullopt;
    header.samples = *samples;
    header.silence = *silence;
    header.rate = kRates[static_cast<std::uint8_t>(body[at]) >> 5 & 3];
    header.packetSamples = kFrameSamples << (2 * (static_cast<std::uint8_t>(body[at + 1]) & 7));
    return header;
}

}  // namespace

std::optional<Length> MusepackContent(Reader& reader, std::uint64_t start) {
    std::optional<StreamHeader> stream;
    std::uint64_t audioPackets = 0;
    for (std::uint64_t at = start + 4;;) {
        const auto packet = ReadPacket(reader.Bytes(at, 12));
        if (!packet || packet->size > reader.Size() - at || packet->key == "SE") break;
        if (packet->key == "SH") {
            stream = ReadStreamHeader(reader.Bytes(at + packet->headerBytes, 32));
        } else if (packet->key == "AP") {
            ++audioPackets;
        }
        at += packet->size;
    }
    if (!stream) return std::nullopt;
    const std::uint64_t held = std::min(stream->samples, audioPackets * stream->packetSamples);
    return SampleLength(held > stream->silence ? held - stream->silence : 0, stream->rate,
                        static_cast<double>(stream->packetSamples));
}

}  // namespace cadenzor::audiolength
