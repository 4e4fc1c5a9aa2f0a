#include "tagger/property_fields.h"

#include <taglib/apetag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace cadenzor::tagger {
namespace {

struct TextField {
    TagField field;
    const char* property;
};

constexpr TextField kTextFields[] = {
    {TagField::AlbumArtist, "ALBUMARTIST"},
    {TagField::Composer, "COMPOSER"},
};

// A number and its total: "3/12" in the number's property, or the total in
// a field of its own, under either of the names Vorbis comments use.
struct CountField {
    TagField number;
    TagField total;
    const char* numberProperty;
    const char* totalProperties[2];
};

constexpr CountField kCountFields[] = {
    {TagField::Track, TagField::TrackTotal, "TRACKNUMBER", {"TRACKTOTAL", "TOTALTRACKS"}},
    {TagField::Disc, TagField::DiscTotal, "DISCNUMBER", {"DISCTOTAL", "TOTALDISCS"}},
};

std::optional<std::string> First(const TagLib::PropertyMap& properties, const char* name) {
    const auto found = properties.find(name);
    if (found == properties.end() || found->second.isEmpty()) return std::nullopt;
    return found->second.front().to8Bit(true);
}

std::optional<std::string> Value(const TagValues& values, TagField field) {
    const auto found = values.find(field);
    return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void Set(TagLib::PropertyMap& properties, const char* name, const std::string& value) {
    properties.replace(name, TagLib::StringList(TagLib::String(value, TagLib::String::UTF8)));
}

// How a tag holds a total: a Vorbis comment in a field of its own
// (TRACKTOTAL), the others after the number ("3/12").
enum class TotalsStyle { Separate, AfterNumber };

void SetProperties(TagLib::PropertyMap& properties, const TagValues& values, TotalsStyle style) {
    for (const TextField& text : kTextFields)
        if (const auto value = Value(values, text.field)) Set(properties, text.property, *value);
    for (const CountField& count : kCountFields) {
        const auto number = Value(values, count.number);
        const auto total = Value(values, count.total);
        if (style == TotalsStyle::Separate) {
            if (number) Set(properties, count.numberProperty, *number);
            if (total) Set(properties, count.totalProperties[0], *total);
        } else if (number) {
            Set(properties, count.numberProperty, *number + (total ? "/" + *total : std::string()));
        }
    }
}

// TagLib 1.13's Tag::properties() is no virtual function: only the tag's
// own class reads and writes more than the Tag interface's fields.
template <class T, TotalsStyle style>
bool WriteInto(TagLib::Tag& tag, const TagValues& values) {
    auto* typed = dynamic_cast<T*>(&tag);
    if (typed == nullptr) return false;
    TagLib::PropertyMap properties = typed->properties();
    SetProperties(properties, values, style);
    typed->setProperties(properties);
    return true;
}

constexpr bool (*kPropertyTags[])(TagLib::Tag&, const TagValues&) = {
    WriteInto<TagLib::Ogg::XiphComment, TotalsStyle::Separate>,
    WriteInto<TagLib::ID3v2::Tag, TotalsStyle::AfterNumber>,
    WriteInto<TagLib::MP4::Tag, TotalsStyle::AfterNumber>,
    WriteInto<TagLib::APE::Tag, TotalsStyle::AfterNumber>,
};

}  // namespace

void ReadPropertyFields(const TagLib::PropertyMap& properties, TagValues& values) {
    TagValues found;
    for (const TextField& text : kTextFields)
        if (const auto value = First(properties, text.property)) found[text.field] = *value;
    for (const CountField& count : kCountFields) {
        if (const auto value = First(properties, count.numberProperty)) {
            const auto slash = value->find('/');
            found[count.number] = value->substr(0, slash);
            if (slash != std::string::npos) found[count.total] = value->substr(slash + 1);
        }
        for (const char* name : count.totalProperties)
            if (const auto value = First(properties, name)) found.emplace(count.total, *value);
    }
    FillMissing(values, Normalised(found));
}

bool HasPropertyFields(const TagValues& values) {
    // The fields from AlbumArtist on are those the Tag interface lacks.
    return values.lower_bound(TagField::AlbumArtist) != values.end();
}

void WritePropertyFields(TagLib::Tag& tag, const TagValues& values) {
    std::any_of(std::begin(kPropertyTags), std::end(kPropertyTags),
                [&](auto writeInto) { return writeInto(tag, values); });
}

}  // namespace cadenzor::tagger
