/*
 * Checks that OsFactsFor maps a successful version query's platform id and major and minor numbers
 * to exactly the flags of one Windows release. Releases with no flag of their own leave every flag
 * false, and a failed query sets nothing.
 */
#include "jobscript/os_facts.h"

#include <gtest/gtest.h>

namespace cadenzor {
namespace {

TEST(OsFacts, EachVersionMakesItsOwnTestsTrue) {
    struct Case {
        const char* name;
        int platform, major, minor;
        OsFacts facts;
    };
    const int nt = kPlatformWin32NT, w9x = kPlatformWin32Windows;
    const Case cases[] = {
        {"XP", nt, 5, 1, {.IsWinXP = true}},
        {"2000", nt, 5, 0, {.IsWin2000 = true}},
        {"NT 4", nt, 4, 0, {.IsWinNT4 = true}},
        {"98", w9x, 4, 10, {.IsWin98OrLater = true}},
        {"ME", w9x, 4, 90, {.IsWinME = true, .IsWin98OrLater = true}},
        {"95", w9x, 4, 0, {.IsWin95 = true}},
        {"Server 2003", nt, 5, 2, {}},
        {"Vista", nt, 6, 0, {}},
        {"10", nt, 10, 0, {}},
        {"a later 9x", w9x, 5, 0, {.IsWin98OrLater = true}},
    };
    // Whole structs are compared, so a stray extra flag fails the row that is named.
    for (const Case& c : cases) EXPECT_EQ(OsFactsFor(true, c.platform, c.major, c.minor), c.facts) << c.name;
}

TEST(OsFacts, AFailedCallMakesAllFalse) {
    EXPECT_EQ(OsFactsFor(false, kPlatformWin32NT, 5, 1), OsFacts{});
}

}  // namespace
}  // namespace cadenzor
