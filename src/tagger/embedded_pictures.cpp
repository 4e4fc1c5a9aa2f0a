/*
 * Reads and writes a file's embedded pictures through kAdapters, a table with one row per kind of
 * file or tag. Each row finds its holder in the file by dynamic_cast and converts between Picture
 * values and the holder's own form: FLAC picture blocks, APIC frames, MP4 cover art or APEv2
 * binary items. ReadPictures and WritePictures walk the rows in order and stop at the first row
 * that finds its holder, so the row order decides which tag is used. kImageFormats ties MIME
 * types, leading bytes and MP4 format numbers together for the tags that lack one of them.
 */
#include "tagger/embedded_pictures.h"

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "tagger/ape_only_file.h"

namespace cadenzor::tagger {
namespace {

// Conversions between Picture's std::string bytes and text and TagLib's types; text is UTF-8 in
// both directions.
std::string Bytes(const TagLib::ByteVector& data) { return {data.data(), data.size()}; }
TagLib::ByteVector Bytes(const std::string& data) {
    return {data.data(), static_cast<unsigned>(data.size())};
}
std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }
TagLib::String Text(const std::string& utf8) { return {utf8, TagLib::String::UTF8}; }

// The image formats that MP4 names by number, and that APEv2's pictures,
// which name none, are told by from their first bytes.
struct ImageFormat {
    std::string_view mimeType;
    std::string_view magic;
    TagLib::MP4::CoverArt::Format mp4;
};

// Searched by MIME type, by MP4 format or by prefix; a format not listed has no MP4 number and
// cannot be recognised from its bytes.
constexpr ImageFormat kImageFormats[] = {
    {"image/jpeg", "\xff\xd8\xff", TagLib::MP4::CoverArt::JPEG},
    {"image/png", "\x89PNG", TagLib::MP4::CoverArt::PNG},
    {"image/gif", "GIF8", TagLib::MP4::CoverArt::GIF},
    {"image/bmp", "BM", TagLib::MP4::CoverArt::BMP},
};

template <class Match>
const ImageFormat* FindImageFormat(Match match) {
    const auto* found = std::find_if(std::begin(kImageFormats), std::end(kImageFormats), match);
    return found == std::end(kImageFormats) ? nullptr : found;
}

std::string MimeTypeOfBytes(const std::string& data) {
    // rfind at position 0 tests only for a prefix; data shorter than a prefix, or in no listed
    // format, gives an empty MIME type.
    const auto* format = FindImageFormat([&](const ImageFormat& f) { return data.rfind(f.magic, 0) == 0; });
    return format ? std::string(format->mimeType) : std::string();
}

// --- FLAC picture blocks, in a FLAC file or a Vorbis comment -----------------

template <class Holder>
Pictures ReadFlacBlocks(Holder& holder) {
    Pictures pictures;
    for (const TagLib::FLAC::Picture* block : holder.pictureList())
        pictures.push_back({Bytes(block->data()), Utf8(block->mimeType()), static_cast<int>(block->type()),
                            Utf8(block->description())});
    return pictures;
}

// These overloads let WriteFlacBlocks clear either holder through its own method.
void RemoveBlocks(TagLib::FLAC::File& file) { file.removePictures(); }
void RemoveBlocks(TagLib::Ogg::XiphComment& comment) { comment.removeAllPictures(); }

template <class Holder>
void WriteFlacBlocks(Holder& holder, const Pictures& pictures) {
    // Clearing first makes the list replace the stored blocks rather than add to them; the new
    // blocks keep the given order.
    RemoveBlocks(holder);
    for (const Picture& picture : pictures) {
        auto* block = new TagLib::FLAC::Picture;  // the holder takes it
        block->setData(Bytes(picture.data));
        block->setMimeType(Text(picture.mimeType));
        block->setType(static_cast<TagLib::FLAC::Picture::Type>(picture.type));
        block->setDescription(Text(picture.description));
        holder.addPicture(block);
    }
}

// --- ID3v2 APIC frames --------------------------------------------------------

Pictures ReadApic(TagLib::ID3v2::Tag& tag) {
    Pictures pictures;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("APIC")) {
        const auto* apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        // Frames with this ID that are not picture frames are skipped.
        if (apic == nullptr) continue;
        pictures.push_back({Bytes(apic->picture()), Utf8(apic->mimeType()), static_cast<int>(apic->type()),
                            Utf8(apic->description())});
    }
    return pictures;
}

// ID3v2 allows one picture per description: a repeated one gets a blank
// appended, as mutagen reads such frames.
void WriteApic(TagLib::ID3v2::Tag& tag, const Pictures& pictures) {
    tag.removeFrames("APIC");
    std::vector<std::string> descriptions;
    for (const Picture& picture : pictures) {
        std::string description = picture.description;
        // Three pictures all described "" come out as "", " " and "  ".
        while (std::find(descriptions.begin(), descriptions.end(), description) != descriptions.end())
            description += ' ';
        descriptions.push_back(description);
        auto* apic = new TagLib::ID3v2::AttachedPictureFrame;  // the tag takes it
        // Saved as ID3v2.3, TagLib writes it as UTF-16.
        apic->setTextEncoding(TagLib::String::UTF8);
        apic->setPicture(Bytes(picture.data));
        apic->setMimeType(Text(picture.mimeType));
        apic->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.type));
        apic->setDescription(Text(description));
        tag.addFrame(apic);
    }
}

// --- MP4 covr ----------------------------------------------------------------

constexpr const char* kCoverAtom = "covr";

Pictures ReadCovr(TagLib::MP4::Tag& tag) {
    Pictures pictures;
    // Without a covr item the list stays empty.
    if (!tag.contains(kCoverAtom)) return pictures;
    for (const TagLib::MP4::CoverArt& cover : tag.item(kCoverAtom).toCoverArtList()) {
        const auto* format = FindImageFormat([&](const ImageFormat& f) { return f.mp4 == cover.format(); });
        const std::string data = Bytes(cover.data());
        pictures.push_back(
            {data, format ? std::string(format->mimeType) : MimeTypeOfBytes(data), kFrontCover, {}});
    }
    return pictures;
}

void WriteCovr(TagLib::MP4::Tag& tag, const Pictures& pictures) {
    TagLib::MP4::CoverArtList covers;
    for (const Picture& picture : pictures) {
        const auto* format =
            FindImageFormat([&](const ImageFormat& f) { return f.mimeType == picture.mimeType; });
        // A MIME type not in the table is written with the Unknown format; type and description
        // are dropped.
        covers.append({format ? format->mp4 : TagLib::MP4::CoverArt::Unknown, Bytes(picture.data)});
    }
    // An empty list removes the atom instead of storing an empty one.
    if (covers.isEmpty())
        tag.removeItem(kCoverAtom);
    else
        tag.setItem(kCoverAtom, covers);
}

// --- APEv2 "Cover Art (...)" items: the description, a zero byte, the image --

// The item names by picture type, as ID3v2 numbers the types.
constexpr const char* kApeCoverNames[] = {
    "Cover Art (Other)",
    "Cover Art (Png Icon)",
    "Cover Art (Icon)",
    "Cover Art (Front)",
    "Cover Art (Back)",
    "Cover Art (Leaflet)",
    "Cover Art (Media)",
    "Cover Art (Lead Artist)",
    "Cover Art (Artist)",
    "Cover Art (Conductor)",
    "Cover Art (Band)",
    "Cover Art (Composer)",
    "Cover Art (Lyricist)",
    "Cover Art (Recording Location)",
    "Cover Art (During Recording)",
    "Cover Art (During Performance)",
    "Cover Art (Video Capture)",
    "Cover Art (Fish)",
    "Cover Art (Illustration)",
    "Cover Art (Band Logotype)",
    "Cover Art (Publisher Logotype)",
};
// There are 21 names, so types 0 to 20 each have an item, and a picture's type is its name's
// index.
constexpr int kApeCoverTypes = static_cast<int>(std::size(kApeCoverNames));

Pictures ReadApeCovers(TagLib::APE::Tag& tag) {
    Pictures pictures;
    const auto& items = tag.itemListMap();
    for (int type = 0; type < kApeCoverTypes; ++type) {
        // The name is looked up upper-cased, the same form WriteApeCovers checks with contains.
        const auto found = items.find(TagLib::String(kApeCoverNames[type]).upper());
        // A cover item stored as text, or a binary one without a zero byte, is passed over.
        if (found == items.end() || found->second.type() != TagLib::APE::Item::Binary) continue;
        const std::string item = Bytes(found->second.binaryData());
        // The first zero byte ends the description: "front", a zero byte and the image give the
        // description "front" and the rest as data. The result runs in type order, not in the
        // tag's order.
        const auto zero = item.find('\0');
        if (zero == std::string::npos) continue;
        const std::string data = item.substr(zero + 1);
        pictures.push_back({data, MimeTypeOfBytes(data), type, item.substr(0, zero)});
    }
    return pictures;
}

// The first picture of a type wins: the first is the one players show.
void WriteApeCovers(TagLib::APE::Tag& tag, const Pictures& pictures) {
    // Every cover item is removed first, so a type absent from the list leaves no old picture
    // behind.
    for (const char* name : kApeCoverNames) tag.removeItem(name);
    for (const Picture& picture : pictures) {
        // A type outside 0..20 is stored as Other.
        const int type = picture.type >= 0 && picture.type < kApeCoverTypes ? picture.type : 0;
        // With two front covers, the second finds the first one's item and is skipped.
        if (tag.itemListMap().contains(TagLib::String(kApeCoverNames[type]).upper())) continue;
        const std::string item = picture.description + '\0' + picture.data;
        // The last argument makes the item binary, the only kind ReadApeCovers accepts.
        tag.setItem(kApeCoverNames[type], TagLib::APE::Item(kApeCoverNames[type], Bytes(item), true));
    }
}

// --- Where each kind of file keeps the tag that holds its pictures -----------

template <class F>
F* Itself(TagLib::File& file, bool) {
    // The finders share one signature so that Adapter can take any of them. The flag asks for the
    // tag to be created and is used only where the file type can create one.
    return dynamic_cast<F*>(&file);
}

TagLib::Ogg::XiphComment* XiphCommentOf(TagLib::File& file, bool) {
    return dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag());
}

TagLib::ID3v2::Tag* Id3v2TagOf(TagLib::File& file, bool create) {
    auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file);
    // Only MPEG files are covered here. With create false, a file without an ID3v2 tag gives null,
    // so the read moves on to the next row.
    return mpeg ? mpeg->ID3v2Tag(create) : nullptr;
}

TagLib::MP4::Tag* Mp4TagOf(TagLib::File& file, bool) {
    auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file);
    return mp4 ? mp4->tag() : nullptr;
}

template <class F>
TagLib::APE::Tag* ApeTagOf(TagLib::File& file, bool create) {
    auto* typed = dynamic_cast<F*>(&file);
    return typed ? typed->APETag(create) : nullptr;
}

TagLib::APE::Tag* ApeOnlyTagOf(TagLib::File& file, bool) {
    auto* typed = dynamic_cast<ApeOnlyFile*>(&file);
    // The file's tag() is cast to an APE tag; null if it is not one.
    return typed ? dynamic_cast<TagLib::APE::Tag*>(typed->tag()) : nullptr;
}

// One row per kind of file: reads its pictures, or writes them, and says
// whether the file was of its kind (and, to read, had the tag).
struct PictureAdapter {
    bool (*read)(TagLib::File& file, Pictures& pictures);
    bool (*write)(TagLib::File& file, const Pictures& pictures);
};

template <class Holder, Holder* (*find)(TagLib::File&, bool), Pictures (*readFrom)(Holder&),
          void (*writeTo)(Holder&, const Pictures&)>
constexpr PictureAdapter Adapter() {
    // Captureless lambdas turn into plain function pointers, so each row is a constant pair built
    // from the template arguments.
    return {
        [](TagLib::File& file, Pictures& pictures) {
            // A read never creates a tag, so reading leaves a file without one unchanged.
            Holder* holder = find(file, false);
            if (holder != nullptr) pictures = readFrom(*holder);
            return holder != nullptr;
        },
        [](TagLib::File& file, const Pictures& pictures) {
            // A write asks for the tag to be created, so an MPEG or APE-family file without one
            // gets it.
            Holder* holder = find(file, true);
            if (holder != nullptr) writeTo(*holder, pictures);
            return holder != nullptr;
        },
    };
}

using Flac = TagLib::FLAC::File;
using Xiph = TagLib::Ogg::XiphComment;

// WavPack, MPC and APE files share the APEv2 functions and differ only in the file class they are
// cast to.
const PictureAdapter kAdapters[] = {
    Adapter<Flac, Itself<Flac>, ReadFlacBlocks<Flac>, WriteFlacBlocks<Flac>>(),
    Adapter<Xiph, XiphCommentOf, ReadFlacBlocks<Xiph>, WriteFlacBlocks<Xiph>>(),
    Adapter<TagLib::ID3v2::Tag, Id3v2TagOf, ReadApic, WriteApic>(),
    Adapter<TagLib::MP4::Tag, Mp4TagOf, ReadCovr, WriteCovr>(),
    Adapter<TagLib::APE::Tag, ApeTagOf<TagLib::WavPack::File>, ReadApeCovers, WriteApeCovers>(),
    Adapter<TagLib::APE::Tag, ApeTagOf<TagLib::MPC::File>, ReadApeCovers, WriteApeCovers>(),
    Adapter<TagLib::APE::Tag, ApeTagOf<TagLib::APE::File>, ReadApeCovers, WriteApeCovers>(),
    Adapter<TagLib::APE::Tag, ApeOnlyTagOf, ReadApeCovers, WriteApeCovers>(),
};

}  // namespace

Pictures ReadPictures(TagLib::File& file) {
    Pictures pictures;
    for (const PictureAdapter& adapter : kAdapters)
        if (adapter.read(file, pictures)) break;
    return pictures;
}

bool WritePictures(TagLib::File& file, const Pictures& pictures) {
    // any_of stops at the first row that wrote, so at most one tag receives the pictures.
    return std::any_of(std::begin(kAdapters), std::end(kAdapters),
                       [&](const PictureAdapter& adapter) { return adapter.write(file, pictures); });
}

}  // namespace cadenzor::tagger
