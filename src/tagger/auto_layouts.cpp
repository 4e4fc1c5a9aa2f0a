#include "tagger/auto_layouts.h"

#include "tagger/name_scheme.h"

namespace cadenzor::tagger {
namespace {

// The layouts, in the letters of a custom scheme, most specific first:
//
//   layout       what it reads                          example
//   ---------    -----------------------------------    ----------------------------------
//   N - A - T    file name                              03 - Some Artist - Some Title
//   A - N - T    file name                              Some Artist - 03 - Some Title
//   N - T        file name                              03 - Some Title
//   A - T        file name                              Some Artist - Some Title
//   N. T         file name                              03. Some Title
//   N T          file name                              03 Some Title
//   T            file name                              Some Title
//   A - L (Y)    the file's folder                      Some Artist - Some Album (1999)/
//   A\Y - L      the folder and the one above it        Some Artist/1999 - Some Album/
//   A\L (Y)      the folder and the one above it        Some Artist/Some Album (1999)/
//   A - L        the file's folder                      Some Artist - Some Album/
//   A\L          the folder and the one above it        Some Artist/Some Album/
constexpr const char* kNameLayouts[] = {"N - A - T", "A - N - T", "N - T", "A - T", "N. T", "N T", "T"};
constexpr const char* kFolderLayouts[] = {"A - L (Y)", "A\\Y - L", "A\\L (Y)", "A - L", "A\\L"};

template <std::size_t N>
void FillFromFirstFit(TagValues& values, const char* const (&layouts)[N],
                      const std::vector<std::string>& parts) {
    for (const char* layout : layouts) {
        if (auto found = NameScheme::Parse(layout)->Match(parts)) {
            FillMissing(values, *found);
            return;
        }
    }
}

}  // namespace

TagValues DeriveTags(const std::vector<std::string>& pathParts) {
    TagValues values;
    FillFromFirstFit(values, kNameLayouts, pathParts);
    if (pathParts.size() > 1) {
        const std::vector<std::string> folders(pathParts.begin(), pathParts.end() - 1);
        FillFromFirstFit(values, kFolderLayouts, folders);
    }
    return values;
}

}  // namespace cadenzor::tagger
