#pragma once
// A file as a reply body, whole or one byte range of it, so that a player can seek and a download
// can resume.
#include <memory>
#include <string>
#include <string_view>

#include "byte_range.h"
#include "http_message.h"
#include "served_file.h"

namespace kavra::server {

// 200 with the whole file, 206 with Content-Range for one range, 416 with "bytes */SIZE" for a range
// past the end; every answer says that ranges are served.
HttpReply FileReply(std::shared_ptr<const ServedFile> file, std::string contentType, std::string_view rangeHeader);

}  // namespace kavra::server
