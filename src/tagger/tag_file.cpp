#include "tagger/tag_file.h"

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavpackfile.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "base/text_helpers.h"
#include "genres/genre_list.h"
#include "tagger/ape_only_file.h"
#include "tagger/checked_stream.h"
#include "tagger/property_fields.h"
#include "tagger/replacement_copy.h"

namespace cadenzor::tagger {
namespace {

using Tags = std::vector<TagLib::Tag*>;

// One row per extension: how to open the file, which of its tags to fill
// (created when missing; the first holds every field, an ID3v1 tag after it
// only those of TagLib's Tag interface) and how to save it.
struct Format {
    std::string_view extension;
    std::unique_ptr<TagLib::File> (*open)(TagLib::IOStream* stream);
    Tags (*tags)(TagLib::File& file);
    bool (*save)(TagLib::File& file);
    bool checksAudio = true;
};

template <class F>
std::unique_ptr<TagLib::File> Open(TagLib::IOStream* stream) {
    return std::make_unique<F>(stream);
}

// The formats that may hold ID3v2 frames are opened with TagLib's factory.
template <class F>
std::unique_ptr<TagLib::File> OpenWithFrames(TagLib::IOStream* stream) {
    return std::make_unique<F>(stream, TagLib::ID3v2::FrameFactory::instance());
}

// The file's own tag: the Vorbis comment of Ogg files (Opus too), the MP4 atoms.
Tags OwnTag(TagLib::File& file) { return {file.tag()}; }

Tags FlacTags(TagLib::File& file) { return {static_cast<TagLib::FLAC::File&>(file).xiphComment(true)}; }

template <class F>
Tags ApeTags(TagLib::File& file) {
    return {static_cast<F&>(file).APETag(true)};
}

Tags Id3Tags(TagLib::File& file) {
    auto& mpeg = static_cast<TagLib::MPEG::File&>(file);
    return {mpeg.ID3v2Tag(true), mpeg.ID3v1Tag(true)};
}

bool Save(TagLib::File& file) { return file.save(); }

// ID3v2.3, since many players read no later version; tags of other kinds
// that the file has stay.
bool SaveId3(TagLib::File& file) {
    return static_cast<TagLib::MPEG::File&>(file).save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2,
                                                       TagLib::File::StripNone, TagLib::ID3v2::v3,
                                                       TagLib::File::DoNotDuplicate);
}

const Format kFormats[] = {
    {"mp3", OpenWithFrames<TagLib::MPEG::File>, Id3Tags, SaveId3},
    {"mp2", OpenWithFrames<TagLib::MPEG::File>, Id3Tags, SaveId3},
    {"ogg", Open<TagLib::Ogg::Vorbis::File>, OwnTag, Save},
    {"opus", Open<TagLib::Ogg::Opus::File>, OwnTag, Save},
    {"spx", Open<TagLib::Ogg::Speex::File>, OwnTag, Save},
    {"flac", OpenWithFrames<TagLib::FLAC::File>, FlacTags, Save},
    {"mpc", Open<TagLib::MPC::File>, ApeTags<TagLib::MPC::File>, Save},
    {"mp+", Open<TagLib::MPC::File>, ApeTags<TagLib::MPC::File>, Save},
    {"mpp", Open<TagLib::MPC::File>, ApeTags<TagLib::MPC::File>, Save},
    {"wv", Open<TagLib::WavPack::File>, ApeTags<TagLib::WavPack::File>, Save},
    {"ape", Open<TagLib::APE::File>, ApeTags<TagLib::APE::File>, Save},
    {"mp4", Open<TagLib::MP4::File>, OwnTag, Save},
    {"m4a", Open<TagLib::MP4::File>, OwnTag, Save},
};

// What --nocheck writes into a file of any other format.
const Format kAnyFormat{"", Open<ApeOnlyFile>, OwnTag, Save, false};

std::string LowerExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return LowerAscii(path.substr(dot + 1));
}

const Format* FindFormat(const std::string& path) {
    const std::string extension = LowerExtension(path);
    const auto* found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [&](const Format& f) { return f.extension == extension; });
    return found == std::end(kFormats) ? nullptr : found;
}

TagLib::String Text(const std::string& utf8) { return TagLib::String(utf8, TagLib::String::UTF8); }

void SetField(TagLib::Tag& tag, TagField field, const std::string& value) {
    switch (field) {
        case TagField::Title:
            tag.setTitle(Text(value));
            break;
        case TagField::Artist:
            tag.setArtist(Text(value));
            break;
        case TagField::Album:
            tag.setAlbum(Text(value));
            break;
        case TagField::Year:
            tag.setYear(static_cast<unsigned>(std::stoul(value)));
            break;
        case TagField::Track:
            tag.setTrack(static_cast<unsigned>(std::stoul(value)));
            break;
        case TagField::Genre:
            tag.setGenre(Text(value));
            break;
        case TagField::Comment:
            tag.setComment(Text(value));
            break;
        default:  // the fields of the properties (property_fields.h)
            break;
    }
}

// An ID3v1 tag holds a genre as a number; TagLib's own name table spells a
// few names differently from ours.
void SetId3v1Genre(TagLib::Tag& tag, const TagValues& values) {
    auto* id3v1 = dynamic_cast<TagLib::ID3v1::Tag*>(&tag);
    const auto genre = values.find(TagField::Genre);
    if (id3v1 == nullptr || genre == values.end()) return;
    const int number = GenreNumber(genre->second);
    if (number >= 0) id3v1->setGenreNumber(static_cast<unsigned>(number));
}

// TagLib takes a file with a tag for valid, so the audio itself must be
// found: a text file named .mp3 is no MP3 to read or write tags.
bool HasAudio(TagLib::File& file) {
    const auto* audio = file.audioProperties();
    return file.isValid() && audio != nullptr && audio->sampleRate() > 0;
}

TagFileResult Failure(std::string error) { return {false, std::move(error), {}, {}}; }

}  // namespace

TagFileResult ReadTags(const std::string& path) {
    TagLib::FileRef file(path.c_str());
    if (file.isNull() || file.tag() == nullptr || !HasAudio(*file.file()))
        return Failure("not an audio file with tags that can be read");
    const TagLib::Tag& tag = *file.tag();
    TagValues values{
        {TagField::Title, tag.title().to8Bit(true)},     {TagField::Artist, tag.artist().to8Bit(true)},
        {TagField::Album, tag.album().to8Bit(true)},     {TagField::Genre, tag.genre().to8Bit(true)},
        {TagField::Comment, tag.comment().to8Bit(true)},
    };
    if (tag.year() != 0) values[TagField::Year] = std::to_string(tag.year());
    if (tag.track() != 0) values[TagField::Track] = std::to_string(tag.track());
    values = Normalised(values);
    ReadPropertyFields(file.file()->properties(), values);
    return {true, {}, values, ReadPictures(*file.file())};
}

// The tags go into a copy of the file, which takes its place once they are
// all written (replacement_copy.h): a full disk or a signal never leaves a
// damaged file.
TagFileResult WriteTags(const std::string& path, const TagValues& values, const Pictures& pictures,
                        bool anyFormat) {
    const Format* format = FindFormat(path);
    if (format == nullptr && anyFormat) format = &kAnyFormat;
    if (format == nullptr) return Failure("not a format the tagger writes");
    const auto untouched = [](const std::string& why) { return Failure(why + "; the file is as it was"); };
    auto made = ReplacementCopy::Make(path);
    if (const auto* refused = std::get_if<std::string>(&made)) return untouched(*refused);
    ReplacementCopy& copy = std::get<ReplacementCopy>(made);
    CheckedStream stream(copy.Descriptor(), copy.Path());
    {
        const auto file = format->open(&stream);
        if (format->checksAudio && !HasAudio(*file))
            return Failure("not a valid " + std::string(format->extension) + " file");
        const Tags tags = format->tags(*file);
        for (TagLib::Tag* tag : tags) {
            for (const auto& [field, value] : values) SetField(*tag, field, value);
            SetId3v1Genre(*tag, values);
        }
        if (HasPropertyFields(values)) WritePropertyFields(*tags.front(), values);
        if (!pictures.empty()) WritePictures(*file, pictures);
        if (!format->save(*file) || !stream.Error().empty()) {
            const std::string why = stream.Error().empty() ? "TagLib could not save them" : stream.Error();
            return untouched("the tags could not be saved (" + why + ")");
        }
    }
    if (const auto error = copy.Replace()) return untouched(*error);
    return {true, {}, values, pictures};
}

}  // namespace cadenzor::tagger
