/*
 * Pins down ProfileText, which parses and edits settings text in memory. Get(section, key, buffer)
 * returns a value cut to fit a buffer of that many bytes, Set rewrites or inserts one key line and
 * reports whether the text changed, and Text gives the whole result. The read cases fix name
 * matching without regard to case, trimming, quote dropping, which duplicate wins and where cuts
 * fall. The write cases fix where new lines go and show that untouched lines keep their bytes. Two
 * plain tests check a write-then-read round trip and the order of sections in a fresh profile.
 */
#include "platform/posix/profile_text.h"

#include <gtest/gtest.h>

namespace cadenzor::posix {
namespace {

struct ReadCase {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    // buffer counts one byte for a terminator: 255 holds at most 254 bytes, 3 holds "ab", and 1 or
    // 0 hold nothing.
    std::size_t buffer;
    std::string expected;
};

// Longer than the 254 bytes a 255-byte buffer can hold, so reading it shows the cut.
const std::string k300(300, 'x');

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, ReturnsWhatTheWindowsCallCopies) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(ProfileText(c.text).Get(c.section, c.key, c.buffer), c.expected);
}

// The name function makes each case's name its test name, so names must be unique and usable as
// identifiers. In CutNeverSplitsUtf8, 253 'a' plus a two-byte sequence is 255 bytes, one too many,
// and the whole sequence is dropped rather than half of it, leaving 253; with 252 'a' the total is
// 254 and it fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Plain", "[S]\r\nk=v\r\n", "S", "k", 255, "v"},
        ReadCase{"SectionAndKeyIgnoreCase", "[Form Data]\r\nfrmMain.Left=10\r\n", "FORM data", "FRMMAIN.left", 255,
                 "10"},
        ReadCase{"BlanksAroundNamesIgnored", "  [ S ]\r\n  k  =v\r\n", "S", "k", 255, "v"},
        ReadCase{"BlanksAroundValueDropped", "[S]\r\nk=  \t v w \t \r\n", "S", "k", 255, "v w"},
        ReadCase{"DoubleQuotesDropped", "[S]\r\nk=\"a b\"\r\n", "S", "k", 255, "a b"},
        ReadCase{"SingleQuotesDropped", "[S]\r\nk='a'\r\n", "S", "k", 255, "a"},
        ReadCase{"QuotesKeepInnerBlanks", "[S]\r\nk=  \" a \"  \r\n", "S", "k", 255, " a "},
        ReadCase{"OnlyOnePairDropped", "[S]\r\nk=\"\"x\"\"\r\n", "S", "k", 255, "\"x\""},
        ReadCase{"UnmatchedQuoteKept", "[S]\r\nk=\"abc\r\n", "S", "k", 255, "\"abc"},
        ReadCase{"MixedQuotesKept", "[S]\r\nk=\"abc'\r\n", "S", "k", 255, "\"abc'"},
        ReadCase{"LoneQuoteKept", "[S]\r\nk=\"\r\n", "S", "k", 255, "\""},
        ReadCase{"EqualsInValueKept", "[S]\r\nk=a=b\r\n", "S", "k", 255, "a=b"},
        ReadCase{"EmptyValue", "[S]\r\nk=\r\n", "S", "k", 255, ""},
        ReadCase{"MissingKey", "[S]\r\nk=v\r\n", "S", "j", 255, ""},
        ReadCase{"MissingSection", "[S]\r\nk=v\r\n", "T", "k", 255, ""},
        ReadCase{"EmptyText", "", "S", "k", 255, ""},
        ReadCase{"KeyOfAnotherSection", "[A]\r\nk=1\r\n[B]\r\n", "B", "k", 255, ""},
        ReadCase{"KeyBeforeAnySection", "k=1\r\n[S]\r\n", "S", "k", 255, ""},
        ReadCase{"FirstDuplicateKeyWins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", 255, "1"},
        ReadCase{"FirstDuplicateSectionWins", "[S]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n", "S", "k", 255, "1"},
        ReadCase{"LaterDuplicateSectionNotSearched", "[S]\r\nk=1\r\n[s]\r\nj=3\r\n", "S", "j", 255, ""},
        ReadCase{"CommentIsNoKey", "[S]\r\n;k=1\r\nk=2\r\n", "S", "k", 255, "2"},
        ReadCase{"LfLineEnds", "[S]\nk=v\n", "S", "k", 255, "v"},
        ReadCase{"NoFinalLineEnd", "[S]\r\nk=v", "S", "k", 255, "v"},
        ReadCase{"ByteOrderMarkBeforeFirstHeader", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", 255, "v"},
        ReadCase{"CutTo254", "[S]\r\nk=" + k300 + "\r\n", "S", "k", 255, std::string(254, 'x')},
        ReadCase{"CutAfterQuotesDropped", "[S]\r\nk=\"" + k300 + "\"\r\n", "S", "k", 255, std::string(254, 'x')},
        ReadCase{"CutNeverSplitsUtf8", "[S]\r\nk=" + std::string(253, 'a') + "\xC3\xA9\r\n", "S", "k", 255,
                 std::string(253, 'a')},
        ReadCase{"Utf8ThatFitsKept", "[S]\r\nk=" + std::string(252, 'a') + "\xC3\xA9\r\n", "S", "k", 255,
                 std::string(252, 'a') + "\xC3\xA9"},
        ReadCase{"BufferOfOneHoldsNothing", "[S]\r\nk=abc\r\n", "S", "k", 1, ""},
        ReadCase{"BufferOfZeroHoldsNothing", "[S]\r\nk=abc\r\n", "S", "k", 0, ""},
        ReadCase{"SmallBuffer", "[S]\r\nk=abc\r\n", "S", "k", 3, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    // after is the whole expected text; the test expects Set to report a change exactly when after
    // differs from before.
    std::string after;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKeyLine) {
    const WriteCase& c = GetParam();
    ProfileText profile(c.before);
    bool changed = profile.Set(c.section, c.key, c.value);
    EXPECT_EQ(profile.Text(), c.after);
    // E.g. SameValueChangesNothing: "k = v" already reads as v, so Set must leave the line alone
    // and return false.
    EXPECT_EQ(changed, c.before != c.after);
}

// A rewritten or added line is written as key=value with CRLF, keeping the file's spelling of the
// key. Other lines keep their own bytes and line ends. A new key goes after the section's last
// non-blank line, ahead of blank lines. A new section is appended at the end, after a line end is
// added to a last line that lacks one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"IntoEmptyText", "", "Form Data", "frmMain.Left", "10", "[Form Data]\r\nfrmMain.Left=10\r\n"},
        WriteCase{"NewSectionAtEnd", "[A]\r\na=1\r\n", "S", "k", "v", "[A]\r\na=1\r\n[S]\r\nk=v\r\n"},
        WriteCase{"NewSectionAfterLineWithoutEnd", "[A]\r\na=1", "S", "k", "v", "[A]\r\na=1\r\n[S]\r\nk=v\r\n"},
        WriteCase{"ReplaceKeepsFileSpelling", "[S]\r\nKey=old\r\nz=1\r\n", "s", "KEY", "new",
                  "[S]\r\nKey=new\r\nz=1\r\n"},
        WriteCase{"ReplaceDropsOldBlanks", "[S]\r\n  k  =  old  \r\n", "S", "k", "new", "[S]\r\nk=new\r\n"},
        WriteCase{"NewKeyAtEndOfSectionBeforeBlankLines", "[S]\r\na=1\r\n; note\r\n\r\n \r\n[T]\r\nb=2\r\n", "S", "k",
                  "v", "[S]\r\na=1\r\n; note\r\nk=v\r\n\r\n \r\n[T]\r\nb=2\r\n"},
        WriteCase{"NewKeyInLastSectionWithoutEnd", "[S]\r\na=1", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
        WriteCase{"NewKeyRightAfterHeaderOfEmptySection", "[S]\r\n\r\n[T]\r\n", "S", "k", "v",
                  "[S]\r\nk=v\r\n\r\n[T]\r\n"},
        WriteCase{"FirstDuplicateKeyRewritten", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "v", "[S]\r\nk=v\r\nk=2\r\n"},
        WriteCase{"FirstDuplicateSectionGetsNewKey", "[S]\r\na=1\r\n[S]\r\nb=2\r\n", "S", "b", "v",
                  "[S]\r\na=1\r\nb=v\r\n[S]\r\nb=2\r\n"},
        WriteCase{"SameValueChangesNothing", "[S]\r\nk = v\n", "S", "k", "v", "[S]\r\nk = v\n"},
        WriteCase{"SameLineChangesNothing", "[S]\r\nk= v \r\n", "S", "k", " v ", "[S]\r\nk= v \r\n"},
        WriteCase{"OtherLinesKeepTheirBytes", "; top\n\n[S]\nk=1\nx = 2\n", "S", "k", "v",
                  "; top\n\n[S]\nk=v\r\nx = 2\n"},
        WriteCase{"CommentedKeyIsNotReplaced", "[S]\r\n;k=1\r\n", "S", "k", "v", "[S]\r\n;k=1\r\nk=v\r\n"},
        WriteCase{"EmptyValueWritten", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
        WriteCase{"ValueWrittenVerbatim", "", "S", "k", " \"a\" ", "[S]\r\nk= \"a\" \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Set stores values verbatim, so these pairs show how the reader then trims blanks, drops one pair
// of quotes and cuts a 300-byte value to 254; the lookup uses other letter cases on purpose.
TEST(ProfileText, ValuesComeBackAsTheReaderCutsThem) {
    const struct {
        std::string written;
        std::string read;
    } cases[] = {
        {"plain", "plain"},           {"  padded  ", "padded"}, {"\"quoted\"", "quoted"},
        {"'single'", "single"},       {"", ""},                 {k300, std::string(254, 'x')},
        {"-b 128 --preset standard", "-b 128 --preset standard"},
    };
    for (const auto& c : cases) {
        // The section header is already present, so each Set adds its key under it instead of
        // making a section.
        ProfileText profile("[Control Data]\r\n");
        profile.Set("Control Data", "frmMain.cmblame.Value", c.written);
        EXPECT_EQ(ProfileText(profile.Text()).Get("control data", "FRMMAIN.CMBLAME.VALUE", 255), c.read)
            << c.written;
    }
}

// A fresh profile lists sections in the order each was first set; a later key for Form Data goes
// into that section, ahead of Control Data, not at the end.
TEST(ProfileText, FreshFileKeepsSectionsInOrderOfFirstWrite) {
    ProfileText profile;
    profile.Set("Form Data", "frmMain.Left", "120");
    profile.Set("Control Data", "frmMain.chkDel.Value", "1");
    profile.Set("Form Data", "frmMain.Top", "240");
    EXPECT_EQ(profile.Text(),
              "[Form Data]\r\nfrmMain.Left=120\r\nfrmMain.Top=240\r\n"
              "[Control Data]\r\nfrmMain.chkDel.Value=1\r\n");
}

}  // namespace
}  // namespace cadenzor::posix
