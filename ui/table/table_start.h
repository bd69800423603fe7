// How a session's table comes about: a table against the computer (or a rated account game), a
// LAN table its host or client configured, or an online table whose first deal is being applied.
#pragma once

namespace kavra {

enum class TableStart { kLocal, kLan, kOnlineDealt };

}  // namespace kavra
