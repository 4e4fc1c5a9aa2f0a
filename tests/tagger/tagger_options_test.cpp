// The tagger's command line and list files.

#include "tagger/tagger_options.h"

#include <gtest/gtest.h>

#include "tagger/local_path.h"

namespace cadenzor::tagger {
namespace {

// Returns the parsed options. On an error message it records a test failure and returns default
// options, so the test keeps going.
TaggerOptions Parsed(const std::vector<std::string>& arguments) {
    auto result = ParseTaggerOptions(arguments);
    if (auto* message = std::get_if<std::string>(&result)) ADD_FAILURE() << *message;
    return std::get_if<TaggerOptions>(&result) ? std::get<TaggerOptions>(result) : TaggerOptions{};
}

// Returns the parser's message, or "(accepted)" when it gave options instead, so an unexpected
// acceptance shows as readable text in the failed expectation.
std::string Error(const std::vector<std::string>& arguments) {
    auto result = ParseTaggerOptions(arguments);
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "(accepted)";
}

TEST(TaggerOptions, TheJobScriptsSwitches) {
    // One command line mixes every value switch with a POSIX path, an @ list name and a Windows Z:
    // path.
    const auto o = Parsed(
        {"--auto",  "--scheme", "A\\N - T", "--nocheck", "--album",    " Album ",        "--artist",
         "Art",     "--year",   "1999",     "--genre",   "8",          "--comment",      "c",
         "--title", "T",        "--track",  "07",        "/tmp/a.mp3", "@/tmp/list.txt", "Z:\\tmp\\b.ogg"});
    EXPECT_TRUE(o.autoDetect);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.scheme, "A\\N - T");
    // Values are normalised: " Album " loses its blanks, track "07" becomes "7", and genre 8
    // becomes its name "Jazz".
    EXPECT_EQ(o.given, (TagValues{{TagField::Title, "T"},
                                  {TagField::Artist, "Art"},
                                  {TagField::Album, "Album"},
                                  {TagField::Year, "1999"},
                                  {TagField::Track, "7"},
                                  {TagField::Genre, "Jazz"},
                                  {TagField::Comment, "c"}}));
    // Targets keep their order. The Z: path becomes POSIX with forward slashes, while the @ name
    // is kept as given and only read later.
    EXPECT_EQ(o.targets, (std::vector<std::string>{"/tmp/a.mp3", "@/tmp/list.txt", "/tmp/b.ogg"}));
    // --fromfile takes a Windows path and converts it the same way.
    EXPECT_EQ(Parsed({"--fromfile", "Z:\\m\\a.flac", "x.mp3"}).fromFile, "/m/a.flac");
    // A genre of the list is written in the list's spelling; any other text as typed.
    EXPECT_EQ(Parsed({"--genre", "folk/rock"}).given, (TagValues{{TagField::Genre, "Folk/Rock"}}));
    EXPECT_EQ(Parsed({"--genre", "Nu Folk"}).given, (TagValues{{TagField::Genre, "Nu Folk"}}));
    // Unlike 8 and 17, the number 148 comes through as its digits.
    EXPECT_EQ(Parsed({"--genre", "148"}).given, (TagValues{{TagField::Genre, "148"}}));
    EXPECT_TRUE(Parsed({"--help"}).help);
}

TEST(TaggerOptions, WrongCommandLinesGetOneLine) {
    // The unknown switch is reported even though a valid path follows it.
    EXPECT_EQ(Error({"--bogus", "a.mp3"}), "unknown switch --bogus (--help lists the switches)");
    // A switch given as the last argument has no value and is refused.
    EXPECT_EQ(Error({"a.mp3", "--album"}), "--album needs a value");
    EXPECT_EQ(Error({"--scheme"}), "--scheme needs a value");
    EXPECT_EQ(Error({"--year", "nineteen", "a.mp3"}), "--year takes a number, not \"nineteen\"");
    EXPECT_EQ(Error({"--track", "3/12", "a.mp3"}), "--track takes a number, not \"3/12\"");
    // Ten digits are refused, like a slash, so a track or year must be a short run of plain
    // digits.
    EXPECT_EQ(Error({"--track", "1234567890", "a.mp3"}), "--track takes a number, not \"1234567890\"");
}

TEST(ListFiles, QuotedWindowsPathsOneALineEitherLineEnd) {
    // Quotes are stripped, Z: paths become POSIX paths, plain POSIX lines are kept, \r\n and \n
    // both end a line, inner blanks survive, and the empty last line adds nothing.
    EXPECT_EQ(ListFilePaths("\"Z:\\home\\u\\a b.mp3\"\r\n\"Z:\\x\\c.ogg\"\n/plain/d.flac\r\n\r\n"),
              (std::vector<std::string>{"/home/u/a b.mp3", "/x/c.ogg", "/plain/d.flac"}));
    // Another drive does not exist here; the path stays for the message.
    EXPECT_EQ(ListFilePaths("\"C:\\a.mp3\"\r\n"), (std::vector<std::string>{"C:\\a.mp3"}));
    // Empty list text gives no paths.
    EXPECT_TRUE(ListFilePaths("").empty());
}

}  // namespace
}  // namespace cadenzor::tagger
