// WAV: the "fmt " chunk gives the rate and the bytes of one sample frame;
// the "data" chunk's size is what the header declares, the bytes after its
// start what the file holds.

#include <optional>

#include "audiolength/format_parsers.h"
#include "audiolength/measure.h"

namespace cadenzor::audiolength {

namespace {

struct WavLayout {
    std::uint64_t rate = 0;
    std::uint64_t blockAlign = 0;
    std::uint64_t dataStart = 0;
    std::optional<std::uint64_t> dataSize;  // nothing when a streaming writer left it open
};

std::optional<WavLayout> ReadLayout(Reader& reader, std::uint64_t start) {
    WavLayout layout;
    bool haveFormat = false;
    // The chunks are walked one by one; a RIFF file holds only a few.
    for (std::uint64_t at = start + 12; at + 8 <= reader.Size();) {
        const std::string_view header = reader.Bytes(at, 8);
        if (header.size() < 8) break;
        const std::uint64_t size = LittleEndian(header, 4, 4);
        if (header.starts_with("fmt ")) {
            const std::string_view fmt = reader.Bytes(at + 8, 16);
            if (fmt.size() < 16) return std::nullopt;
            layout.rate = LittleEndian(fmt, 4, 4);
            layout.blockAlign = LittleEndian(fmt, 12, 2);
            haveFormat = true;
        } else if (header.starts_with("data")) {
            if (!haveFormat || layout.rate == 0 || layout.blockAlign == 0) return std::nullopt;
            layout.dataStart = at + 8;
            // 0 and 0xFFFFFFFF are what writers to a pipe leave behind.
            if (size != 0 && size != 0xFFFFFFFF) layout.dataSize = size;
            return layout;
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<Length> FramesLength(const WavLayout& layout, std::uint64_t bytes) {
    return SampleLength(bytes / layout.blockAlign, layout.rate, 1);
}

}  // namespace

std::optional<Length> WavDeclared(Reader& reader, std::uint64_t start) {
    const auto layout = ReadLayout(reader, start);
    if (!layout || !layout->dataSize) return std::nullopt;
    return FramesLength(*layout, *layout->dataSize);
}

std::optional<Length> WavContent(Reader& reader, std::uint64_t start) {
    const auto layout = ReadLayout(reader, start);
    if (!layout) return std::nullopt;
    const std::uint64_t present = reader.Size() - layout->dataStart;
    return FramesLength(*layout, layout->dataSize ? std::min(present, *layout->dataSize) : present);
}

}  // namespace cadenzor::audiolength
