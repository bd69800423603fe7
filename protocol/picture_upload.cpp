/*
 * Writes and reads the picture upload body. The parser cuts at the first line feed, decodes the
 * form line through the shared body parser and returns the picture as a view into the body.
 */
#include "protocol/picture_upload.h"

#include "protocol/web_body.h"
#include "protocol/web_fields.h"

namespace kavra::protocol::web {

namespace {

constexpr char kFormEnd = '\n';

}  // namespace

std::string PictureUploadBody(std::string_view nick, std::string_view password, std::string_view jpeg) {
    std::string body;
    // Percent-encoding can turn each nick or password byte into three, and the extra room covers
    // the field names and separators.
    body.reserve(nick.size() * 3 + password.size() * 3 + jpeg.size() + 16);
    body.append(field::kNick).append("=").append(PercentEncode(nick));
    body.append("&").append(field::kPassword).append("=").append(PercentEncode(password));
    body.push_back(kFormEnd);
    body.append(jpeg);
    return body;
}

std::optional<PictureUpload> ParsePictureUpload(std::string_view body) {
    const auto end = body.find(kFormEnd);
    // A body with no line feed, or with a form line over the limit, is refused before any
    // decoding.
    if (end == std::string_view::npos || end > kMaxPictureFormBytes) return std::nullopt;
    const auto parsed = ParseBody(body.substr(0, end));
    // A parsed line that has a game key set is refused.
    if (!parsed || parsed->gameKey) return std::nullopt;
    const auto request = Request::Decode(*parsed, BodyForm::FormList);
    if (!request) return std::nullopt;
    auto nick = request->get(field::kNick);
    auto password = request->get(field::kPassword);
    if (!nick || !password) return std::nullopt;
    // jpeg points into body, so body must outlive the returned upload.
    return PictureUpload{std::move(*nick), std::move(*password), body.substr(end + 1)};
}

}  // namespace kavra::protocol::web
