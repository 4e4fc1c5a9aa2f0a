/*
 * Matches a Windows decoder command line against a table of decoding forms and rebuilds it as an
 * ffmpeg command. FormOf picks the row by the program's file name, the argument count and the
 * literal words, and Argument pulls out the source and output by their placeholder positions. For
 * a WAV output, DeclaredBitsPerSample skips any ID3v2 tag and reads the TTA or Monkey's Audio
 * header, so that ffmpeg is told the source's sample size.
 */
#include "platform/posix/decoder_stand_in.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace cadenzor::posix {

namespace {

using Arguments = std::vector<std::string>;

// A decoding form: the arguments after the program, "{Src}" and "{Out}"
// standing for the source and the WAV ("-" for standard output), or "{Src}"
// alone for a form that only checks the source.
struct DecodingForm {
    std::string_view program;  // Windows name, compared without regard to case
    std::array<std::string_view, 4> words;
};

// clang-format off
constexpr DecodingForm kForms[] = {
    {"mac.exe",     {"{Src}", "{Out}", "-d"}},
    {"mac.exe",     {"{Src}", "-v"}},
    {"shorten.exe", {"-x", "{Src}", "{Out}"}},
    {"ttaenc.exe",  {"-d", "{Src}", "-o", "{Out}"}},
};
// clang-format on

std::size_t WordCount(const DecodingForm& form) {
    return static_cast<std::size_t>(std::ranges::count_if(form.words, [](std::string_view w) { return !w.empty(); }));
}

std::string FileName(const std::string& program) {
    const std::size_t cut = program.find_last_of("\\/:");
    return cut == std::string::npos ? program : program.substr(cut + 1);
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

const DecodingForm* FormOf(const Arguments& arguments) {
    if (arguments.empty()) return nullptr;
    const std::string name = FileName(arguments[0]);
    for (const DecodingForm& form : kForms) {
        // Matches the bare file name with or without ".exe", so "C:\Tools\MAC.EXE" and "mac" both
        // select the mac.exe rows. Every row name ends in ".exe", so cutting four characters stays
        // in range.
        if (!SameNoCase(form.program, name) && !SameNoCase(form.program.substr(0, form.program.size() - 4), name))
            continue;
        if (WordCount(form) != arguments.size() - 1) continue;
        bool matches = true;
        for (std::size_t i = 0; i < WordCount(form) && matches; ++i) {
            const std::string_view word = form.words[i];
            // Placeholders accept any argument, while literal words such as "-d" must match
            // exactly, case included. Together with the count, this keeps mac's two forms apart.
            matches = word.starts_with('{') || word == arguments[i + 1];
        }
        if (matches) return &form;
    }
    return nullptr;
}

std::string Argument(const DecodingForm& form, const Arguments& arguments, std::string_view word) {
    const auto at = std::ranges::find(form.words, word);
    // The +1 skips the program: in ttaenc's form "{Out}" is word 3, so the output is arguments[4].
    // A form without that placeholder gives an empty string.
    return at == form.words.end() ? std::string() : arguments[static_cast<std::size_t>(at - form.words.begin()) + 1];
}

std::uint32_t LittleEndian(const std::array<unsigned char, 64>& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    // Builds the value from the last byte down, so the bytes 0x40 0x1F give 0x1F40, which is 8000.
    for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

// ID3v2 tags may stand before the header of either format.
std::streamoff PastId3v2(std::ifstream& file) {
    std::array<unsigned char, 10> head{};
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    if (!file || head[0] != 'I' || head[1] != 'D' || head[2] != '3') return 0;
    // The size is syncsafe, at seven bits per byte: size bytes 0 0 2 1 give 257, so the header
    // starts at 267, or at 277 when the footer flag is set.
    const std::streamoff size = (head[6] & 0x7f) << 21 | (head[7] & 0x7f) << 14 | (head[8] & 0x7f) << 7 | (head[9] & 0x7f);
    return 10 + size + ((head[5] & 0x10) ? 10 : 0);
}

std::array<unsigned char, 64> BytesAt(std::ifstream& file, std::streamoff at) {
    std::array<unsigned char, 64> bytes{};
    // Clears any failure left by a short read in PastId3v2; otherwise the seek and the read would
    // do nothing. Bytes that are not read stay zero.
    file.clear();
    file.seekg(at);
    file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return bytes;
}

// Monkey's Audio 3.98 and later: a descriptor, then the header with the
// sample size; earlier files give it by format flags (8-bit, 24-bit).
int MonkeysAudioBits(std::ifstream& file, std::streamoff at, const std::array<unsigned char, 64>& head) {
    const std::uint32_t version = LittleEndian(head, 4, 2);
    if (version < 3980) {
        const std::uint32_t flags = LittleEndian(head, 8, 2);
        return (flags & 1) ? 8 : (flags & 8) ? 24 : 16;
    }
    // The four bytes at offset 8 give the header's distance from the descriptor, and the header
    // holds the sample size at its own offset 16.
    const std::array<unsigned char, 64> header = BytesAt(file, at + LittleEndian(head, 8, 4));
    return static_cast<int>(LittleEndian(header, 16, 2));
}

std::string_view PcmCodecFor(int bits) {
    switch (bits) {
        case 8: return "pcm_u8";
        case 16: return "pcm_s16le";
        case 24: return "pcm_s24le";
        case 32: return "pcm_s32le";
        default: return {};
    }
}

}  // namespace

int DeclaredBitsPerSample(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return 0;
    const std::streamoff at = PastId3v2(file);
    const std::array<unsigned char, 64> head = BytesAt(file, at);
    // A read that ends early still passes when it got at least 16 bytes, and the bytes it missed
    // stay zero.
    if (!file && file.gcount() < 16) return 0;
    if (head[0] == 'T' && head[1] == 'T' && head[2] == 'A' && head[3] == '1')
        return static_cast<int>(LittleEndian(head, 8, 2));
    if (head[0] == 'M' && head[1] == 'A' && head[2] == 'C' && head[3] == ' ') return MonkeysAudioBits(file, at, head);
    return 0;
}

bool HasDecoderStandIn(std::string_view windowsName) {
    return std::ranges::any_of(kForms, [&](const DecodingForm& form) { return SameNoCase(form.program, windowsName); });
}

bool StandInDecodes(const Arguments& arguments) { return FormOf(arguments) != nullptr; }

void StandInArguments(const std::string& standInPath, Arguments& arguments) {
    const DecodingForm* form = FormOf(arguments);
    if (form == nullptr) return;
    const std::string source = Argument(*form, arguments, "{Src}");
    const std::string output = Argument(*form, arguments, "{Out}");
    // -nostdin stops ffmpeg from reading the terminal, -y lets it overwrite the output without
    // asking, and -v error limits its log to errors.
    Arguments standIn{standInPath, "-nostdin", "-y", "-v", "error"};
    standIn.insert(standIn.end(), std::begin(kStrictDecoding), std::end(kStrictDecoding));
    standIn.insert(standIn.end(), {"-i", source});
    if (output.empty()) {
        // A check-only form such as mac's "-v" decodes to ffmpeg's null output, so only the exit
        // status carries the result.
        standIn.insert(standIn.end(), {"-f", "null", "-"});
    } else {
        // ffmpeg writes 16-bit WAV whatever the source holds unless told.
        if (const std::string_view codec = PcmCodecFor(DeclaredBitsPerSample(source)); !codec.empty())
            standIn.insert(standIn.end(), {"-c:a", std::string(codec)});
        // For {"shorten", "-x", "a.shn", "a.wav"} this ends with "-i a.shn -f wav a.wav", with no
        // codec, since shorten's header is not read.
        standIn.insert(standIn.end(), {"-f", "wav", output});
    }
    arguments = std::move(standIn);
}

}  // namespace cadenzor::posix
