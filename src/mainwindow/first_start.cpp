#include "mainwindow/first_start.h"

namespace cadenzor {

namespace {

#ifdef _WIN32
const FirstStartOffer kOffer{};
#else
// Settings each program's own documentation names as its usual choice.
const PresetSeed kWellKnownPresets[] = {
    {"lame", {"-V2", "-V0", "-b 320"}},
    {"oggenc", {"-q 5", "-q 7"}},
    {"flac", {"-8", "-5"}},
    {"mppenc", {"--standard", "--extreme"}},
    {"speexenc", {"--quality 8"}},
    {"wavpack", {"-h", "-hh"}},
    {"toolame", {"-b 192"}},
    {"opusenc", {"--bitrate 128"}},
};

const FirstStartOffer kOffer{"lame", kWellKnownPresets};
#endif

}  // namespace

const FirstStartOffer& FirstStartOfferHere() { return kOffer; }

}  // namespace cadenzor
