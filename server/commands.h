#pragma once
// kavra-server's commands, which do one thing with the data and exit: --add-news, --grant-points,
// --backup, --restore and --migrate-from. Run as root on the packaged service's data folder, each
// works as the folder's owner (data_owner.h).
#include <optional>

#include "server_options.h"

namespace kavra::server {

// The exit code of the command the options name; nothing when they name none (the server runs).
std::optional<int> RunCommand(const ServerOptions& options);

}  // namespace kavra::server
