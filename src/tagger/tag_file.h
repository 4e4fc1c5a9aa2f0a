#pragma once

// Reading and writing the tags of an audio file, each format with the kind
// of tag its players read: ID3v2.3 and ID3v1 for MP3 and MP2, Vorbis
// comments for Ogg Vorbis, Opus, Speex and FLAC, APEv2 for MusePack,
// WavPack and Monkey's Audio, MP4 atoms for MP4 and M4A. The audio stays as
// it is.

#include <string>

#include "tagger/embedded_pictures.h"
#include "tagger/tag_values.h"

namespace cadenzor::tagger {

struct TagFileResult {
    bool ok = false;
    std::string error;  // why not, when !ok
    TagValues values;   // what ReadTags found
    Pictures pictures;  // what ReadTags found
};

// The fields and pictures the file's tags hold, from any format TagLib reads.
TagFileResult ReadTags(const std::string& path);

// Sets the given fields and leaves every other tag as it was; pictures, when
// there are any, take the place of those the file has. With anyFormat, a
// file of another format gets an APEv2 tag (ape_only_file.h).
TagFileResult WriteTags(const std::string& path, const TagValues& values, const Pictures& pictures = {},
                        bool anyFormat = false);

}  // namespace cadenzor::tagger
