#pragma once

// --nocheck: a file of a format the tagger does not know, such as OptimFrog,
// LA, LPAC or TTA, gets an APEv2 tag at its end (before an ID3v1 tag, if it
// has one), which the players of those formats read. The rest of the file is
// not looked at.

#include <taglib/apetag.h>
#include <taglib/tfile.h>

#include <memory>

namespace cadenzor::tagger {

class ApeOnlyFile : public TagLib::File {
public:
    explicit ApeOnlyFile(TagLib::IOStream* stream);  // the stream stays the caller's

    TagLib::Tag* tag() const override { return tag_.get(); }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override;

private:
    std::unique_ptr<TagLib::APE::Tag> tag_;
    long tagStart_ = 0;  // where the tag is or goes
    long tagSize_ = 0;   // the size of the tag the file has, header and footer included
};

}  // namespace cadenzor::tagger
