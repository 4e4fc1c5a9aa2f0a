/*
 * Checks the text helpers against tables of inputs and expected results. TrimAll is tried on
 * blanks, line ends and NUL bytes, SplitPath on each numbered selector, and FolderOf and
 * AddBackslash on paths with and without a trailing separator.
 */
#include "base/text_helpers.h"

#include <gtest/gtest.h>

namespace cadenzor {
namespace {

using namespace std::string_literals;

TEST(TrimAll, CleansBlanksAndLineEndsInOrder) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The trimming is not a plain set of characters: tabs survive, and "\r \nx\n \r" keeps its
    // inner line ends while " \r\nx \r\n " loses them all. The NUL case needs the s suffix,
    // because without it the literal would end at its first NUL.
    const Case cases[] = {
        {" \r\nx \r\n ", "x"},
        {"\r \n", ""},
        {"\r \nx\n \r", "\nx\n"},
        {"\tx\t", "\tx\t"},
        {"", ""},
        {"  D:\\Out\r\n", "D:\\Out"},
        {"\0x\0"s, "x"},
        {"   ", ""},
    };
    // PrintToString escapes control characters, so a failing case names its input readably.
    for (const Case& c : cases) EXPECT_EQ(TrimAll(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(SplitPath, SelectsEachPart) {
    struct Case {
        std::string path;
        int selector;
        std::string out;
    };
    // Selector 1 gives the whole name, 2 the part before the last dot, 3 the extension and 4 the
    // extension with its dot, which is "." when there is none; 0 and 5 give empty text.
    const Case cases[] = {
        {"C:\\Music\\a.b.mp3", 1, "a.b.mp3"}, {"C:\\Music\\a.b.mp3", 2, "a.b"},
        {"C:\\Music\\a.b.mp3", 3, "mp3"},     {"C:\\Music\\a.b.mp3", 4, ".mp3"},
        {"C:\\Music\\a.b.mp3", 0, ""},        {"C:\\Music\\a.b.mp3", 5, ""},
        {"song.wav", 2, "song"},              {"song.wav", 1, "song.wav"},
        {"README", 3, ""},                    {"README", 4, "."},
        {"README", 2, "README"},              {"C:\\Music\\", 1, ""},
        {"C:\\Music\\", 2, ""},               {"C:\\Music\\", 3, ""},
        {"", 4, "."},                         {"", 1, ""},
        {"http://host/dir/a.mp3", 1, "a.mp3"}, {"/home/u/song.wav", 1, "song.wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitPath(c.path, c.selector), c.out) << c.path << " " << c.selector;
}

TEST(FolderOf, KeepsTheSeparator) {
    EXPECT_EQ(FolderOf("C:\\Music\\a.mp3"), "C:\\Music\\");
    EXPECT_EQ(FolderOf("http://host/dir/a.mp3"), "http://host/dir/");
    EXPECT_EQ(FolderOf("http://host"), "http://host/");
    EXPECT_EQ(FolderOf("a.mp3"), "");
    EXPECT_EQ(FolderOf("/home/u/a.wav"), "/home/u/\\");
}

TEST(AddBackslash, AddsOnlyWhenMissing) {
    EXPECT_EQ(AddBackslash("C:\\"), "C:\\");
    EXPECT_EQ(AddBackslash("C:\\Music"), "C:\\Music\\");
    EXPECT_EQ(AddBackslash(""), "\\");
}

}  // namespace
}  // namespace cadenzor
