#pragma once

// The length TagLib reads from a file's header, for formats without a parser of ours.

#include <optional>
#include <string>

namespace cadenzor::audiolength {

// Seconds; nothing when TagLib cannot read the file or finds no length.
std::optional<double> TagLibSeconds(const std::string& path);

}  // namespace cadenzor::audiolength
