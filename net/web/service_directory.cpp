/*
 * Fetches the directory's text with one GET through the given transport.
 */
#include "net/web/service_directory.h"

namespace kavra::web {

std::optional<std::string> FetchServiceDirectory(WebTransport& net, const std::string& url, ReadTimeout timeout) {
    return net.GetBytes(url, timeout);
}

}  // namespace kavra::web
