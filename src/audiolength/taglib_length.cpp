#include "audiolength/taglib_length.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

namespace cadenzor::audiolength {

std::optional<double> TagLibSeconds(const std::string& path) {
    const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Accurate);
    if (file.isNull() || !file.audioProperties()) return std::nullopt;
    const int milliseconds = file.audioProperties()->lengthInMilliseconds();
    if (milliseconds <= 0) return std::nullopt;
    return milliseconds / 1000.0;
}

}  // namespace cadenzor::audiolength
