#pragma once

// The length TagLib reads from a file's header, for formats without a parser of ours.

#include <optional>
#include <string>

namespace cadenzor::audiolength {

// Seconds, read through an open descriptor of the file at path (which stays
// the caller's; TagLib chooses the format by the path's name); nothing when
// TagLib cannot read the file or finds no length.
std::optional<double> TagLibSeconds(const std::string& path, int fd);

}  // namespace cadenzor::audiolength
