#pragma once
// The account picture upload (protocol/picture_upload.h): the account's own password, a JPEG of
// the account picture's size within the byte cap, stored atomically where the picture route
// serves it. Every refusal names its reason in the body and changes nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http_message.h"

namespace kavra::server {

class Services;
class ServiceStore;

// The picture goes into the store when it keeps pictures (PostgreSQL), else into `pictureFolder`.
HttpReply PictureUploadReply(Services& services, ServiceStore& store, const std::filesystem::path& pictureFolder,
                             std::string_view body, std::string_view address);

// The file in the picture folder that holds the picture of `nick` (Windows-1251, as stored): the
// nick in UTF-8, as the game names it in the picture address, and ".jpg".
std::string PictureFileName(std::string_view nick);

// The nick of a picture address's name (without ".jpg"), which may be UTF-8 or Windows-1251;
// nothing when it is no valid nick either way.
std::optional<std::string> PictureNick(std::string_view name);

}  // namespace kavra::server
