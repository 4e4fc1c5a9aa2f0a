// File name layouts and custom schemes: which tags a path gives.

#include "tagger/name_scheme.h"

#include <gtest/gtest.h>

#include "tagger/auto_layouts.h"

namespace cadenzor::tagger {
namespace {

// Expected tags written as "key=value" pairs, in field order.
std::string Describe(const std::optional<TagValues>& values) {
    if (!values) return "(no match)";
    static const char* const kKeys[] = {"title", "artist", "album", "year", "track", "genre", "comment"};
    std::string text;
    for (const auto& [field, value] : *values) {
        if (!text.empty()) text += " ";
        text += std::string(kKeys[static_cast<int>(field)]) + "=" + value;
    }
    return text;
}

struct AutoCase {
    const char* path;
    const char* expected;
};

TEST(AutoLayouts, TheMostSpecificLayoutOfNameAndFoldersWins) {
    const AutoCase cases[] = {
        {"/m/03 - Some Artist - Some Title.mp3", "title=Some Title artist=Some Artist track=3"},
        {"/m/Some Artist - 03 - Some Title.mp3", "title=Some Title artist=Some Artist track=3"},
        {"/m/03 - Some Title.mp3", "title=Some Title track=3"},
        {"/m/Some Artist - Some Title.ogg", "title=Some Title artist=Some Artist"},
        {"/m/03. Some Title.flac", "title=Some Title track=3"},
        {"/m/03 Some Title.flac", "title=Some Title track=3"},
        {"/m/Just A Title.flac", "title=Just A Title"},
        // A title holding the separator keeps the rest of the name.
        {"/m/01 - Artist - Title - Live.mp3", "title=Title - Live artist=Artist track=1"},
        // One folder alone is neither "Artist - Album" nor "Artist/Album".
        {"/Album/01 - Title.mp3", "title=Title track=1"},
        // The folders: artist and album, with a year either side.
        {"/x/Artist/Album/01 - Title.mp3", "title=Title artist=Artist album=Album track=1"},
        {"/x/Artist - Album/01 - Title.mp3", "title=Title artist=Artist album=Album track=1"},
        {"/x/Artist/Album (1999)/01 - Title.mp3", "title=Title artist=Artist album=Album year=1999 track=1"},
        {"/x/Artist/1999 - Album/01 - Title.mp3", "title=Title artist=Artist album=Album year=1999 track=1"},
        {"/x/Artist - Album (1999)/07 Title.mp3", "title=Title artist=Artist album=Album year=1999 track=7"},
        // The file name's artist wins over the folder's.
        {"/x/Folder Artist/Album/2 - Name Artist - Title.mp3",
         "title=Title artist=Name Artist album=Album track=2"},
        // A file in the root has no folder to read.
        {"/12 Title.wv", "title=Title track=12"},
        // Four digits are no track number.
        {"/1999 - Title.mp3", "title=Title artist=1999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(DeriveTags(PathParts(c.path))), c.expected) << c.path;
    }
}

struct SchemeCase {
    const char* scheme;
    const char* path;
    const char* expected;
};

TEST(NameSchemes, LettersAreFieldsAndEverythingElseSeparates) {
    const SchemeCase cases[] = {
        {"N - T", "/m/03 - Title.mp3", "title=Title track=3"},
        {"A\\L\\N - T", "/m/Artist/Album/03 - Title.mp3", "title=Title artist=Artist album=Album track=3"},
        {"A\\Y\\L\\N_T", "/Artist/2001/Album/4_Title.mp3",
         "title=Title artist=Artist album=Album year=2001 track=4"},
        {"X - T [G] (C)", "/m/junk - Title [Jazz] (live).ogg", "title=Title genre=Jazz comment=live"},
        {"T (G)", "/m/Title (17).ogg", "title=Title genre=Rock"},
        {"A+T", "/m/Art+Title.mp3", "title=Title artist=Art"},
        {"N.T", "/m/5.Title.Part.mp3", "title=Title.Part track=5"},
        // Regular-expression characters in separators are plain text.
        {"A (T)", "/m/A (T) .mp3", "(no match)"},
        {"[N] T", "/m/[09] Title.mp3", "title=Title track=9"},
        // A name that does not fit, or a path with too few folders.
        {"N - T", "/m/Title.mp3", "(no match)"},
        {"A\\L\\T", "/Album/Title.mp3", "(no match)"},
        // A field never reaches across a folder boundary.
        {"A - T", "/Artist - x/Title.mp3", "(no match)"},
    };
    for (const auto& c : cases) {
        const auto scheme = NameScheme::Parse(c.scheme);
        ASSERT_TRUE(scheme) << c.scheme;
        EXPECT_EQ(Describe(scheme->Match(PathParts(c.path))), c.expected) << c.scheme << " " << c.path;
    }
}

// Where a name could be split in more than one way: text fields take as
// little as the rest allows, track numbers as many digits, and earlier
// fields choose first.
TEST(NameSchemes, AnAmbiguousNameSplitsAsTheFirstFieldsPrefer) {
    const SchemeCase cases[] = {
        {"A-T", "/m/x-y-z.mp3", "title=y-z artist=x"},
        {"A-L-T", "/m/a-b-c-d.mp3", "title=c-d artist=a album=b"},
        {"X - T", "/m/a - b - c.mp3", "title=b - c"},
        {"T - X", "/m/a - b - c.mp3", "title=a"},
        {"NT", "/m/12345.mp3", "title=45 track=123"},
        {"TN", "/m/ab1234.mp3", "title=ab1 track=234"},
        {"TN", "/m/ab12.mp3", "title=ab track=12"},
        {"AY", "/m/x123456.mp3", "artist=x12 year=3456"},
        {"N T", "/m/1234 x.mp3", "(no match)"},
        {"Y T", "/m/19999 x.mp3", "(no match)"},
        // A letter used twice keeps its last part.
        {"NN", "/m/1234.mp3", "track=4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(NameScheme::Parse(c.scheme)->Match(PathParts(c.path))), c.expected)
            << c.scheme << " " << c.path;
    }
}

// Eight text fields between separators that the name holds everywhere: a
// matcher that tries every way to split the name would take hours on this
// one (and the test run's time limit would end it); one that is not at
// least fails and matches at once.
TEST(NameSchemes, ALongNameWithManyWaysToSplitIsDecidedAtOnce) {
    const auto scheme = NameScheme::Parse("A-L-T-C-G-X-X-X!");
    ASSERT_TRUE(scheme);
    std::string name;
    while (name.size() < 240) name += "a-";
    EXPECT_EQ(Describe(scheme->Match({"m", name})), "(no match)");
    name.back() = '!';
    EXPECT_EQ(Describe(scheme->Match({"m", name})), "title=a artist=a album=a genre=a comment=a");
}

TEST(NameSchemes, SchemesThatCannotMatchAreRefused) {
    for (const char* bad : {"", "   ", " - ", "n - t", "\\T", "T\\", "A\\\\T"}) {
        EXPECT_FALSE(NameScheme::Parse(bad)) << '"' << bad << '"';
    }
}

TEST(PathParts, FoldersAndTheNameWithoutItsExtension) {
    EXPECT_EQ(PathParts("/a/b.c/d.e.mp3"), (std::vector<std::string>{"a", "b.c", "d.e"}));
    EXPECT_EQ(PathParts("rel//x"), (std::vector<std::string>{"rel", "x"}));
    EXPECT_EQ(PathParts("/a/.hidden"), (std::vector<std::string>{"a", ".hidden"}));
}

}  // namespace
}  // namespace cadenzor::tagger
