#pragma once

// One parser per container. Each gets the reader and where the audio file
// starts (after any leading ID3v2 tag) and answers nothing when the file
// does not hold what it needs.

#include <cstdint>
#include <optional>

#include "audiolength/audio_length.h"
#include "audiolength/reader.h"

namespace cadenzor::audiolength {

using Parser = std::optional<Length> (*)(Reader& reader, std::uint64_t start);

std::optional<Length> WavDeclared(Reader& reader, std::uint64_t start);
std::optional<Length> WavContent(Reader& reader, std::uint64_t start);
std::optional<Length> FlacDeclared(Reader& reader, std::uint64_t start);
std::optional<Length> FlacContent(Reader& reader, std::uint64_t start);
std::optional<Length> MpegDeclared(Reader& reader, std::uint64_t start);
std::optional<Length> MpegContent(Reader& reader, std::uint64_t start);
std::optional<Length> OggContent(Reader& reader, std::uint64_t start);
std::optional<Length> MusepackContent(Reader& reader, std::uint64_t start);
std::optional<Length> WavpackContent(Reader& reader, std::uint64_t start);

// True when the bytes start with a valid MPEG audio frame header.
bool StartsMpegFrame(std::string_view head);

}  // namespace cadenzor::audiolength
