#pragma once
// Where the web command sends a request when no --url is given: the address the game would use.
#include <string>

#include "net/web/transport.h"

namespace kavra::tool {

enum class WebService { Account, World, Statistics, Pictures, Tournament, Echo };

// The built-in address of `service`, or what the service directory (or the directory named by
// KAVRA_DIRECTORY) says today, asked through `transport`.
std::string DefaultServiceUrl(WebService service, web::WebTransport& transport);

}  // namespace kavra::tool
