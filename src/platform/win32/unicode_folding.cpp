// The Windows build has no ICU: its file systems are probed for nothing, so
// names are only ever folded in ASCII there.

#include "base/text_helpers.h"
#include "platform/name_rules.h"

namespace cadenzor {

std::string UnicodeFolded(const std::string& utf8, bool foldCase, bool /*composeNfc*/) {
    return foldCase ? LowerAscii(utf8) : utf8;
}

}  // namespace cadenzor
