#pragma once

// Reading and writing the tags of an audio file, each format with the kind
// of tag its players read: ID3v2.3 and ID3v1 for MP3 and MP2, Vorbis
// comments for Ogg Vorbis, Speex and FLAC, APEv2 for MusePack, WavPack and
// Monkey's Audio, MP4 atoms for MP4 and M4A. The audio stays as it is.

#include <string>

#include "tagger/tag_values.h"

namespace cadenzor::tagger {

struct TagFileResult {
    bool ok = false;
    std::string error;  // why not, when !ok
    TagValues values;   // what ReadTags found
};

// The fields the file's tags hold, from any format TagLib reads.
TagFileResult ReadTags(const std::string& path);

// Sets the given fields and leaves every other tag as it was. With
// anyFormat, a file of another format gets an APEv2 tag (ape_only_file.h).
TagFileResult WriteTags(const std::string& path, const TagValues& values, bool anyFormat = false);

}  // namespace cadenzor::tagger
