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
