/*
 * Tells whether a path names one of the reserved DOS devices by looking only at its last part,
 * without its extension, colon or trailing blanks, compared without regard to case.
 */
#include "cmd/device_names.h"

#include "cmd/cmd_text.h"

namespace cadenzor::cmd {

namespace {

bool IsNumberedPort(std::string_view name) {
    // Only digits 1 to 9 count, so "com0" and "com10" are ordinary names.
    return name.size() == 4 && (SameWord(name.substr(0, 3), "com") || SameWord(name.substr(0, 3), "lpt")) &&
           name[3] >= '1' && name[3] <= '9';
}

}  // namespace

Device DeviceNamed(std::string_view path) {
    std::string_view name = path;
    // "C:\x\nul.txt" reduces to "nul.txt" and then "nul", giving Nothing; "C:con" reduces to
    // "con", giving Console.
    if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    } else if (name.size() >= 2 && name[1] == ':') {
        name.remove_prefix(2);  // "C:nul"
    }
    // Windows ignores the extension, a stream or drive colon and trailing blanks.
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    if (SameWord(name, "con")) return Device::Console;
    if (SameWord(name, "nul") || SameWord(name, "prn") || SameWord(name, "aux") || IsNumberedPort(name)) {
        return Device::Nothing;
    }
    return Device::None;
}

}  // namespace cadenzor::cmd
