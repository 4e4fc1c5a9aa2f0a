#pragma once

// The fields TagLib's common Tag interface lacks (album artist, composer,
// track and disc numbers with their totals), through TagLib's property
// names, which each format maps to its own: TPE2, aART, ALBUMARTIST,
// "Album Artist"...

#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include "tagger/tag_values.h"

namespace cadenzor::tagger {

// Adds the fields the properties hold to values, where values lacks them.
void ReadPropertyFields(const TagLib::PropertyMap& properties, TagValues& values);

// Whether values hold any field that only the properties can write.
bool HasPropertyFields(const TagValues& values);

// Sets these fields of values in an ID3v2 tag, a Vorbis comment, an MP4 or
// an APEv2 tag; its other fields stay as they are. Another kind of tag, such
// as ID3v1, cannot hold them and stays as it is.
void WritePropertyFields(TagLib::Tag& tag, const TagValues& values);

}  // namespace cadenzor::tagger
