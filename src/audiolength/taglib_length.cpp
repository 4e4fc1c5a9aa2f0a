#include "audiolength/taglib_length.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tfilestream.h>
#include <unistd.h>

namespace cadenzor::audiolength {

namespace {

// TagLib's stream over a descriptor of its own, under the file's name, by
// whose extension TagLib picks the format as it does for a path.
class NamedStream : public TagLib::FileStream {
public:
    NamedStream(int fd, const std::string& name) : FileStream(fd, true), name_(name) {}
    TagLib::FileName name() const override { return name_.c_str(); }

private:
    std::string name_;
};

}  // namespace

std::optional<double> TagLibSeconds(const std::string& path, int fd) {
    const int own = ::dup(fd);  // the stream closes the descriptor it is given
    if (own < 0) return std::nullopt;
    NamedStream stream(own, path);
    if (!stream.isOpen()) {
        ::close(own);
        return std::nullopt;
    }
    stream.seek(0);
    const TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Accurate);
    if (file.isNull() || !file.audioProperties()) return std::nullopt;
    const int milliseconds = file.audioProperties()->lengthInMilliseconds();
    if (milliseconds <= 0) return std::nullopt;
    return milliseconds / 1000.0;
}

}  // namespace cadenzor::audiolength
