#include "mainwindow/refusal_message.h"

#include "jobscript/command_template.h"
#include "platform/display_path.h"

namespace cadenzor {

// Each path stands between double quotes, so that one path that begins
// another is never taken for it.
std::string RefusalMessage(const Refusal& refusal) {
    std::string message = refusal.message;
    for (const std::string& path : refusal.paths) {
        // Quoted() appends: a literal put before a temporary string draws
        // GCC 12's false -Wrestrict warning.
        const std::string quoted = Quoted(path);
        const std::string shown = Quoted(DisplayPath(path));
        for (std::size_t at = message.find(quoted); at != std::string::npos;
             at = message.find(quoted, at + shown.size())) {
            message.replace(at, quoted.size(), shown);
        }
    }
    return message;
}

}  // namespace cadenzor
