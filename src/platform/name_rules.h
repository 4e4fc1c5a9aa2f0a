#pragma once

// How a file system finds a name in a folder: whether "A" finds "a", "É"
// finds "é" and a decomposed "é" finds the composed one, and whether its
// file numbers tell files apart. ext4 answers no to the first three; a FAT
// or exFAT stick folds every letter; exfat-fuse gives each spelling of a
// name a number of its own.

#include <string>

namespace cadenzor {

struct NameRules {
    bool foldsAsciiCase = true;
    bool foldsOtherCase = false;
    bool joinsNormalForms = false;
    bool trustsFileIndex = true;
    bool operator==(const NameRules&) const = default;
};

// One name (or several, "\" between) in the form under which such a file
// system finds it: two names it takes for one file give the same text.
std::string FoldedName(const std::string& name, const NameRules& rules);

// UTF-8 text with full Unicode case folding and/or composed to NFC; the
// text as it stands (ASCII letters lower-cased when folding) where it is
// not UTF-8. ICU does the work where the build has it.
std::string UnicodeFolded(const std::string& utf8, bool foldCase, bool composeNfc);

}  // namespace cadenzor
