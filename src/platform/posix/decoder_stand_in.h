#pragma once

// ffmpeg in the place of the decoders Debian 12 does not package (mac,
// shorten, ttaenc): a command line in one of their decoding forms becomes
// ffmpeg's, writing a WAV file or a WAV stream on standard output in the
// source's own sample size. Their encoding forms have no stand-in.

#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::posix {

inline constexpr std::string_view kDecoderStandIn = "ffmpeg";

// ffmpeg's strictest error detection, given before its input (after it,
// or without -xerror, a TTA frame whose checksum fails is decoded as it is
// and ffmpeg exits 0): a damaged frame stops it with a non-zero exit.
inline constexpr std::string_view kStrictDecoding[] = {"-xerror", "-err_detect",
                                                       "crccheck+bitstream+buffer+explode"};

// Whether a bare Windows program name has a stand-in for its decoding forms.
bool HasDecoderStandIn(std::string_view windowsName);

// Whether a command line (arguments[0] the program as the script names it,
// Windows paths and all) is a decoding form of a program with a stand-in.
bool StandInDecodes(const std::vector<std::string>& arguments);

// Such a command line, its paths already POSIX paths, as the stand-in's:
// arguments[0] becomes standInPath, decoding strictly. Unchanged when it is
// no decoding form.
void StandInArguments(const std::string& standInPath, std::vector<std::string>& arguments);

// The bits per sample a TTA or Monkey's Audio file declares in its header;
// 0 when unknown (other formats, unreadable files).
int DeclaredBitsPerSample(const std::string& path);

}  // namespace cadenzor::posix
