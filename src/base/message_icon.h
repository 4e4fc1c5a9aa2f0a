#pragma once

namespace cadenzor {

// The icon a message to the user carries: a plain notice or a warning.
enum class MessageIcon { Information, Warning };

}  // namespace cadenzor
