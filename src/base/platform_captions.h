#pragma once

// The captions that name things of Windows: its console ("DOS-window") and
// the tagger's program file. On other systems the console window and
// Cadenzor's own tagger take their place; every other caption is the same
// everywhere. Both tables are kept so that the Windows build's texts stay
// exactly as they were.

#include <string_view>

namespace cadenzor {

struct PlatformCaptions {
    std::string_view closeWhenDone;       // the Options dialog's chkClose
    std::string_view taggerFrame;         // the frame around the tagger's settings
    std::string_view otherTaggerOptions;  // chkOpts, before its colon; also named in refusals
    std::string_view taggerHelp;          // cmdTagHelp
};

inline constexpr PlatformCaptions kWindowsCaptions{
    "Close the DOS-window when processing is finished",
    "Tag.exe",
    "Other tag.exe options",
    "Tag.exe help",
};

inline constexpr PlatformCaptions kPosixCaptions{
    "Close the console window when the job is finished",
    "Tagger",
    "Other tagger options",
    "Tagger help",
};

#ifdef _WIN32
inline constexpr const PlatformCaptions& kCaptions = kWindowsCaptions;
#else
inline constexpr const PlatformCaptions& kCaptions = kPosixCaptions;
#endif

}  // namespace cadenzor
