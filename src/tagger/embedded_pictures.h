#pragma once

// The pictures a file's tags embed, such as its album cover. TagLib 1.13 has
// no common interface for them, so each kind of tag has a small adapter:
// FLAC picture blocks, Vorbis comments' METADATA_BLOCK_PICTURE (Ogg Vorbis,
// Opus, Speex), ID3v2 APIC frames, MP4 covr atoms, APEv2 "Cover Art" items.

#include <taglib/tfile.h>

#include <string>
#include <vector>

namespace cadenzor::tagger {

// The picture types are numbered as ID3v2 and FLAC number them.
inline constexpr int kFrontCover = 3;

struct Picture {
    std::string data;      // the image file's bytes
    std::string mimeType;  // such as "image/jpeg"
    int type = kFrontCover;
    std::string description;  // UTF-8

    bool operator==(const Picture&) const = default;
};
using Pictures = std::vector<Picture>;

// The file's pictures in the order stored. MP4 holds neither type nor
// description: its pictures read as front covers without one. APEv2 holds
// no MIME type: it is told from the image's first bytes.
Pictures ReadPictures(TagLib::File& file);

// Puts these pictures in place of those the file's tags hold, as far as
// the tag can hold them (one per type in APEv2). False for a file with no
// tag that holds pictures; it stays as it was.
bool WritePictures(TagLib::File& file, const Pictures& pictures);

}  // namespace cadenzor::tagger
