#pragma once

// What a first start (no settings file yet) offers a newcomer: a codec to
// begin with, and well-known options lines for the encoders, so that nobody
// must already know to type "-V2". Written once as the encoders' Presets
// files, they are the user's to keep or remove like any saved preset.
// Windows starts as it always did: the first codec offered, no presets.

#include <span>
#include <string_view>
#include <vector>

namespace cadenzor {

struct PresetSeed {
    std::string_view toolKey;
    std::vector<std::string_view> lines;  // the first one also goes in the options box
};

struct FirstStartOffer {
    // The codec selected when its program is installed; empty: none is
    // preferred, and the first codec offered is selected.
    std::string_view preferredToolKey;
    std::span<const PresetSeed> presets;
};

const FirstStartOffer& FirstStartOfferHere();

}  // namespace cadenzor
