#pragma once

// The DOS device names that Windows reserves in every folder: con, prn, aux,
// nul, com1 to com9 and lpt1 to lpt9. A redirection to one of them never
// makes a file of that name.

#include <string_view>

namespace cadenzor::cmd {

enum class Device {
    None,     // an ordinary file name
    Console,  // con: the interpreter's own console
    Nothing,  // nul, and the printer and serial ports, which are not here
};

// The device a path names, as Windows reads it: by its last part, without
// regard to case, and also with an extension, a trailing colon or a folder
// before it ("nul.txt", "CON:", "C:\x\nul").
Device DeviceNamed(std::string_view path);

}  // namespace cadenzor::cmd
