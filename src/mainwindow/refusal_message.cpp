#include "mainwindow/refusal_message.h"

#include "platform/display_path.h"

namespace cadenzor {

// Each path stands between double quotes, so that one path that begins
// another is never taken for it.
std::string RefusalMessage(const Refusal& refusal) {
    std::string message = refusal.message;
    for (const std::string& path : refusal.paths) {
        const std::string quoted = "\"" + path + "\"";
        const std::string shown = "\"" + DisplayPath(path) + "\"";
        for (std::size_t at = message.find(quoted); at != std::string::npos;
             at = message.find(quoted, at + shown.size())) {
            message.replace(at, quoted.size(), shown);
        }
    }
    return message;
}

}  // namespace cadenzor
