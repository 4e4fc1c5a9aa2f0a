#pragma once

// The copy of a file that goes with the listed ones (an album's cover) into
// an output folder that others may read: it must not show them what the
// original kept from them, nor wait on a pipe put in the original's place.

#include <string>

namespace cadenzor::posix {

// Copies source to target (POSIX paths), which must not exist yet; false
// when nothing was copied. Copied only when
// - the source, links followed, is a regular file (looked at once opened,
//   and opened without waiting, so that a pipe cannot hang the caller),
// - its path with every link resolved lies inside treeFolder or the
//   source's own folder, each with its links resolved too (so a link to
//   another user's file elsewhere is not followed),
// - and the owner of the source's folder could read it by its permission
//   bits and groups (root reads anything).
// The target is made with the source's permission bits, narrowed by the
// umask, and never through a link put in its place.
bool CopyWithoutDisclosing(const std::string& source, const std::string& target,
                           const std::string& treeFolder);

}  // namespace cadenzor::posix
