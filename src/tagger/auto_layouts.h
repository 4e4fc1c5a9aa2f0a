#pragma once

// --auto: the tags that the usual ways of naming music files and their
// folders hold.

#include <string>
#include <vector>

#include "tagger/tag_values.h"

namespace cadenzor::tagger {

// The tags of a path given as scheme parts (PathParts): the first file name
// layout that fits, then the first folder layout that fits, each filling
// only what is still missing. A name that fits no layout is the title.
TagValues DeriveTags(const std::vector<std::string>& pathParts);

}  // namespace cadenzor::tagger
