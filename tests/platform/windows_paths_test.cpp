#include "platform/posix/windows_paths.h"

#include <gtest/gtest.h>

#include "platform/posix/wildcard.h"

namespace cadenzor::posix {
namespace {

TEST(WindowsPaths, ToPosix) {
    const struct {
        std::string windows;
        std::optional<std::string> posix;
    } cases[] = {
        {"Z:\\home\\u\\a.wav", "/home/u/a.wav"},
        {"z:\\home\\u\\", "/home/u/"},
        {"Z:\\", "/"},
        {"Z:", "/"},
        {"Z:/home/u", "/home/u"},
        {"C:\\Music\\a.wav", std::nullopt},
        {"c:\\", std::nullopt},
        // A path the user typed in POSIX form, with Go's backslash behind it.
        {"/home/u/Out\\", "/home/u/Out/"},
        {"\\home\\u", "/home/u"},
        {"rel\\a.wav", "rel/a.wav"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToPosixPath(c.windows), c.posix) << c.windows;
}

TEST(WindowsPaths, ToWindows) {
    const struct {
        std::string posix;
        std::string windows;
    } cases[] = {
        {"/home/u/a.wav", "Z:\\home\\u\\a.wav"},
        {"/", "Z:\\"},
        {"/tmp/", "Z:\\tmp\\"},
        {"rel/a.wav", "rel\\a.wav"},
        {"/home/u/\xC3\xA9t\xC3\xA9.flac", "Z:\\home\\u\\\xC3\xA9t\xC3\xA9.flac"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToWindowsPath(c.posix), c.windows) << c.posix;
        EXPECT_EQ(ToPosixPath(c.windows), c.posix) << c.windows;
    }
}

// Paths that would reach a program as another path are told apart from
// those that pass as they are.
TEST(WindowsPaths, FaithfulPaths) {
    const struct {
        std::string path;
        bool faithful;
    } cases[] = {
        {"/home/u/a.wav", true},
        {"/home/u/\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5.flac", true},
        {"/home/u/m/..\\victim.flac", false},  // "\" is a separator in Windows form
        {"/home/u/song\xE9.flac", false},        // Latin-1, not UTF-8
        {"/home/u/\xE9t\xE9/a.flac", false},    // in a folder's name too
        {"/home/u/song\xEF\xBF\xBD.flac", false},  // U+FFFD: what a lost byte decodes to
        {"/home/u/\xC0\xAF.flac", false},       // overlong "/"
        {"/home/u/\xED\xA0\x80.flac", false},  // a surrogate
        {"/home/u/\xC3", false},                 // cut short
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsFaithfulPosixPath(c.path), c.faithful) << c.path;
}

TEST(WindowsPaths, TypedFolders) {
    const struct {
        std::string typed;
        std::optional<std::string> resolved;
    } cases[] = {
        {"Z:\\home\\u\\Out\\", "Z:\\home\\u\\Out\\"},
        {"z:\\tmp\\", "z:\\tmp\\"},
        {"/tmp/out\\", "Z:\\tmp\\out\\"},
        {"\\tmp\\out\\", "Z:\\tmp\\out\\"},
        {"~\\", "Z:\\home\\u\\"},
        {"~/out\\", "Z:\\home\\u\\out\\"},
        {"~\\out\\", "Z:\\home\\u\\out\\"},
        {"~u\\", std::nullopt},  // another user's home is not looked up
        {"out\\", std::nullopt},
        {"..\\out\\", std::nullopt},
        {"C:\\Music\\", std::nullopt},
        {"Z:out\\", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveTypedFolder(c.typed, "/home/u"), c.resolved) << c.typed;
    EXPECT_EQ(ResolveTypedFolder("~/out\\", "/"), "Z:\\out\\");
    EXPECT_EQ(ResolveTypedFolder("~/out\\", ""), std::nullopt);
}

// What a person reads and types: a "Z:" path reads in POSIX form, and each
// typed form of a path comes back in the one Windows form the system holds.
TEST(WindowsPaths, DisplayedAndTypedPaths) {
    const struct {
        std::string windows;
        std::string shown;
    } shown[] = {
        {"Z:\\home\\u\\Music\\out\\", "/home/u/Music/out/"},
        {"z:\\tmp\\a.wav", "/tmp/a.wav"},
        {"Z:\\", "/"},
        {"sub\\a.wav", "sub/a.wav"},
        {"lame.exe", "lame.exe"},
        {"C:\\Music\\a.wav", "C:\\Music\\a.wav"},  // names nothing here: shown as it stands
        {"", ""},
    };
    for (const auto& c : shown) EXPECT_EQ(DisplayPath(c.windows), c.shown) << c.windows;

    const struct {
        std::string typed;
        std::string parsed;
    } typed[] = {
        {"Z:\\home\\u\\bin\\lame", "Z:\\home\\u\\bin\\lame"},
        {"/home/u/bin/lame", "Z:\\home\\u\\bin\\lame"},
        {"~/bin/lame", "Z:\\home\\u\\bin\\lame"},
        {"~\\bin\\lame", "Z:\\home\\u\\bin\\lame"},
        {"~", "Z:\\home\\u"},
        {"lame.exe", "lame.exe"},
        {"bin\\lame", "bin\\lame"},
        {"~u/bin", "~u/bin"},
        {"C:\\Tools\\lame.exe", "C:\\Tools\\lame.exe"},
        {"", ""},
    };
    for (const auto& c : typed) EXPECT_EQ(ParseTypedPath(c.typed, "/home/u/"), c.parsed) << c.typed;
    // Shown back, every typed form of one path reads the same.
    for (const char* form : {"Z:\\home\\u\\bin\\lame", "/home/u/bin/lame", "~/bin/lame"})
        EXPECT_EQ(DisplayPath(ParseTypedPath(form, "/home/u")), "/home/u/bin/lame") << form;
    EXPECT_EQ(ParseTypedPath("~/bin", ""), "~/bin") << "no home folder to stand for";
}

TEST(Wildcard, MatchesAsAWindowsSearch) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.mp3", "a.mp3", true},
        {"*.mp3", "A.MP3", true},
        {"*.MP3", "a.mp3", true},
        {"*.mp3", "a.mp3x", false},
        {"*.mp3", "mp3", false},
        {"*.mp+", "a.mp+", true},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*", ".hidden", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a*b*c", "aXXbYYbc", true},
        {"a*b*c", "aXXbYY", false},
        {"song.wav", "SONG.WAV", true},
        {"song.wav", "song.wave", false},
        {"*.la", "a.flac", false},
        {"", "a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace cadenzor::posix
