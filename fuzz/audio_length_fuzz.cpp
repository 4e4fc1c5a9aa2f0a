// Fuzzes the audio length parsers on bytes in memory: whatever a file holds,
// they must stay inside it and answer a length that is a length. TagLib,
// which answers for the formats without a parser of ours, is left out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "audiolength/measure.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckSound(const cadenzor::audiolength::Outcome& outcome) {
    if (!outcome.length) return;
    Check(std::isfinite(outcome.length->seconds) && outcome.length->seconds >= 0);
    Check(outcome.length->frameSeconds >= 0 && outcome.length->frameSeconds <= 0.1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cadenzor::audiolength::MemoryReader declared(bytes);
    CheckSound(cadenzor::audiolength::MeasureDeclared(declared));
    cadenzor::audiolength::MemoryReader content(bytes);
    CheckSound(cadenzor::audiolength::MeasureContent(content));
    return 0;
}
