#pragma once
// The account picture upload over HTTP: one POST whose body is the form line
// "nick=NICK&pw=PASSWORD" (percent-encoded UTF-8, as a form list), a line feed, and the JPEG bytes
// to the end of the body. A percent-encoded line holds no raw line feed, so the first one always
// ends it, whatever bytes the picture holds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavra::protocol::web {

inline constexpr std::string_view kPictureUploadType = "application/octet-stream";
// An account picture is 200 x 250 pixels; even at the highest quality with a large header it stays
// well under this.
inline constexpr std::size_t kMaxPictureBytes = 128 * 1024;
inline constexpr int kPictureWidth = 200;
inline constexpr int kPictureHeight = 250;
// The form line is a nick and a password: far less than this.
inline constexpr std::size_t kMaxPictureFormBytes = 1024;
inline constexpr std::size_t kMaxPictureUploadBytes = kMaxPictureFormBytes + kMaxPictureBytes;

// The body for UTF-8 `nick` and `password`.
std::string PictureUploadBody(std::string_view nick, std::string_view password, std::string_view jpeg);

struct PictureUpload {
    std::string nick;      // Windows-1251, as every decoded request value
    std::string password;  // likewise
    std::string_view jpeg;
};

// Nothing when the body has no form line, the line is malformed or lacks the nick or password.
// The picture is not checked here.
std::optional<PictureUpload> ParsePictureUpload(std::string_view body);

}  // namespace kavra::protocol::web
