// WavPack: a run of blocks, each headed by "wvpk", its size, and the first
// sample and number of samples it holds. The content ends where the last
// complete block ends.

#include <algorithm>
#include <optional>

#include "audiolength/format_parsers.h"
#include "audiolength/measure.h"

namespace cadenzor::audiolength {

namespace {

constexpr std::size_t kBlockHeader = 32;
// The rates a block's flags name by index; 15 means a rate stored elsewhere.
constexpr std::uint64_t kRates[] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                    32000, 44100, 48000, 64000, 88200, 96000, 192000};

}  // namespace

std::optional<Length> WavpackContent(Reader& reader, std::uint64_t start) {
    std::uint64_t rate = 0, end = 0, blockSamples = 0;
    for (std::uint64_t at = start;;) {
        const std::string_view header = reader.Bytes(at, kBlockHeader);
        if (header.size() < kBlockHeader || !header.starts_with("wvpk")) break;
        const std::uint64_t size = LittleEndian(header, 4, 4) + 8;
        if (size < kBlockHeader || size > reader.Size() - at) break;
        const std::uint64_t samples = LittleEndian(header, 20, 4);
        if (samples > 0) {
            const std::uint64_t rateIndex = LittleEndian(header, 24, 4) >> 23 & 0xF;
            if (rateIndex >= std::size(kRates)) return std::nullopt;
            rate = kRates[rateIndex];
            const std::uint64_t first = LittleEndian(header, 10, 1) << 32 | LittleEndian(header, 16, 4);
            end = std::max(end, first + samples);
            blockSamples = std::max(blockSamples, samples);
        }
        at += size;
    }
    if (rate == 0) return std::nullopt;
    return SampleLength(end, rate, static_cast<double>(blockSamples));
}

}  // namespace cadenzor::audiolength
