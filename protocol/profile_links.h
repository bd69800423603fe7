#pragma once
// The profile's web addresses: the web site and the social networks, which the account window opens
// with the system's handler. Opened that way, an address of another scheme (file:, smb:, a program's
// own) could reach a file share or start a program, so only the web's own schemes are stored or
// opened: the game checks before it opens one, the server before it stores one.
#include <cstddef>
#include <string>
#include <string_view>

namespace kavra::protocol::web {

// Whether the profile field at `index` (0-based, in the order of field::kProfile) is a web address.
bool IsProfileLinkField(std::size_t index);

// Whether `text` may be stored and opened as a profile link: an address with the scheme http or
// https, or a text with no scheme at all (a site's name, "vk.com/name", or only a name), which is
// opened as http. Any other scheme, and a path ("/..." or "\..."), is refused. The empty text and "#"
// are no link and pass.
bool IsWebLink(std::string_view text);

// The address to open for a link that passes IsWebLink: the text itself when it names its scheme,
// else "http://" and the text.
std::string WebLinkAddress(std::string_view text);

}  // namespace kavra::protocol::web
