#pragma once
// The service directory request: one GET of the directory's address. Its answer is merged into the
// settings (MergeServiceDirectory) on the thread that owns them, whenever it comes.
#include <optional>
#include <string>

#include "net/web/transport.h"
#include "protocol/service_directory.h"

namespace kavra::web {

// The directory's text, or nothing when the request failed.
std::optional<std::string> FetchServiceDirectory(WebTransport& net, const std::string& url, ReadTimeout timeout);

}  // namespace kavra::web
