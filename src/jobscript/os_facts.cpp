#include "jobscript/os_facts.h"

namespace cadenzor {

OsFacts OsFactsFor(bool callSucceeded, int platformId, int major, int minor) {
    OsFacts facts;
    if (!callSucceeded) return facts;
    const bool nt = platformId == kPlatformWin32NT;
    const bool win9x = platformId == kPlatformWin32Windows;
    facts.IsWinNT4 = nt && major == 4;
    facts.IsWinXP = nt && major == 5 && minor == 1;
    facts.IsWin2000 = nt && major == 5 && minor == 0;
    facts.IsWin95 = win9x && major == 4 && minor == 0;
    facts.IsWinME = win9x && major == 4 && minor == 90;
    // The second branch does not look at the platform: the Windows 95 line's
    // 4.x versions after 95 itself all count as "98 or later".
    facts.IsWin98OrLater = (win9x && major > 4) || (major == 4 && minor > 0);
    return facts;
}

}  // namespace cadenzor
