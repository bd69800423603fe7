/*
 * Builds and reads picture names: the nick plus the suffix, the same name percent-encoded after a
 * folder address, and the nick recovered from a name that ends in the suffix.
 */
#include "protocol/picture_address.h"

#include "protocol/web_body.h"

namespace kavra::protocol::web {

std::string PictureFileName(std::string_view nick) { return std::string(nick) + std::string(kPictureSuffix); }

std::string PictureAddress(std::string_view folderUrl, std::string_view nick) {
    // Only the nick is encoded; folderUrl is joined as given, so it must already end with its
    // slash.
    return std::string(folderUrl) + PictureFileName(PercentEncode(nick));
}

std::optional<std::string_view> PictureNick(std::string_view fileName) {
    // At least one byte must come before the suffix: "ann.jpg" gives "ann", ".jpg" alone gives
    // nothing.
    if (fileName.size() <= kPictureSuffix.size() || !fileName.ends_with(kPictureSuffix)) return std::nullopt;
    return fileName.substr(0, fileName.size() - kPictureSuffix.size());
}

}  // namespace kavra::protocol::web
