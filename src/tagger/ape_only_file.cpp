/*
 * Reads and rewrites an APE tag at the end of a stream, which may be followed by a 128-byte ID3v1
 * tag. Saving replaces the tag's bytes in place.
 */
#include "tagger/ape_only_file.h"

#include <taglib/apefooter.h>

namespace cadenzor::tagger {
namespace {

constexpr long kId3v1Size = 128;

}  // namespace

ApeOnlyFile::ApeOnlyFile(TagLib::IOStream* stream) : TagLib::File(stream) {
    if (!isOpen()) return;
    long end = length();
    // If the last 128 bytes begin with "TAG", they are left out. For example, a 10000-byte file
    // then ends its APE search at 9872.
    if (end >= kId3v1Size) {
        seek(end - kId3v1Size);
        if (readBlock(3) == "TAG") end -= kId3v1Size;
    }
    tagStart_ = end;
    const long footer = end - static_cast<long>(TagLib::APE::Footer::size());
    if (footer >= 0) {
        seek(footer);
        // The footer sits just before that end. completeTagSize covers the whole tag, so tagStart_
        // goes back to the tag's first byte.
        if (readBlock(8) == "APETAGEX") {
            tag_ = std::make_unique<TagLib::APE::Tag>(this, footer);
            tagSize_ = static_cast<long>(tag_->footer()->completeTagSize());
            tagStart_ = end - tagSize_;
        }
    }
    // With no tag found, an empty tag is used and tagStart_ stays at the end, so saving puts the
    // new tag before any ID3v1 tag.
    if (!tag_) tag_ = std::make_unique<TagLib::APE::Tag>();
}

bool ApeOnlyFile::save() {
    // A negative start, such as a footer that claims more bytes than precede it, refuses the save.
    if (readOnly() || tagStart_ < 0) return false;
    const TagLib::ByteVector data = tag_->render();
    insert(data, static_cast<unsigned long>(tagStart_), static_cast<unsigned long>(tagSize_));
    // The stored size follows the tag just written, so a second save replaces that tag and not the
    // old span.
    tagSize_ = static_cast<long>(data.size());
    return true;
}

}  // namespace cadenzor::tagger
