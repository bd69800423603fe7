/*
 * Handles a picture upload by checking the request from cheapest to dearest: byte caps, the parsed
 * form, then the JPEG header and its size. Only after that is the password checked through
 * Services, and only after that is the picture stored. It goes into the store when the store keeps
 * pictures, else into a file in the picture folder. Each refusal returns early, before anything is
 * stored. PictureFileName and PictureNick map between stored Windows-1251 nicks and the UTF-8
 * names used in picture addresses.
 */
#include "picture_upload.h"

#include "jpeg_header.h"
#include "picture_store.h"
#include "protocol/picture_upload.h"
#include "protocol/web_reply.h"
#include "protocol/web_wait.h"
#include "records/codec1251.h"
#include "request.h"
#include "protocol/picture_address.h"
#include "services.h"
#include "store.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;


HttpReply Answer(int status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = std::move(body);
    return reply;
}

// Refusals start with the services' failure text, which holds no reply token, so the game reads each
// as a failed upload.
HttpReply Refused(int status, std::string_view why) {
    return Answer(status, std::string(kFailure) + ": " + std::string(why));
}

}  // namespace

std::string PictureFileName(std::string_view nick) { return web::PictureFileName(Cp1251ToUtf8(nick)); }

// The name is tried as it is first, then as UTF-8 converted exactly to Windows-1251. A name that
// is a valid nick in neither form gives nothing.
std::optional<std::string> PictureNick(std::string_view name) {
    if (IsValidNick(name)) return std::string(name);
    auto converted = Utf8To1251Exactly(name);
    if (converted && IsValidNick(*converted)) return converted;
    return std::nullopt;
}

HttpReply PictureUploadReply(Services& services, ServiceStore& store, const std::filesystem::path& pictureFolder,
                             std::string_view body, std::string_view address) {
    // The whole body is capped before parsing, so an oversized upload costs no parse.
    if (body.size() > web::kMaxPictureUploadBytes) return Refused(413, "the picture is too large");
    const auto upload = web::ParsePictureUpload(body);
    if (!upload || !IsValidNick(upload->nick) || upload->password.empty() || upload->password.size() > kMaxPassword)
        return Refused(400, "a nick, a password and a picture are needed");
    // The picture is checked before the password, so a wrong picture costs no password hash.
    if (upload->jpeg.size() > web::kMaxPictureBytes) return Refused(413, "the picture is too large");
    const auto size = JpegSize(upload->jpeg);
    if (!size) return Refused(415, "the picture is not a JPEG");
    if (size->width != web::kPictureWidth || size->height != web::kPictureHeight)
        return Refused(415, "the picture must be 200 x 250 pixels");

    const auto owner = services.CheckOwner(upload->nick, upload->password, address);
    if (owner.result == Services::OwnerCheck::Waiting) {
        // After too many wrong passwords, the wait goes into the body text. It also goes into
        // Retry-After, as whole seconds read back from that same text.
        HttpReply reply = Answer(429, web::WaitRefusal(kFailure, owner.wait));
        reply.headers.emplace_back("Retry-After", std::to_string(*web::ReplyWaitSeconds(reply.body)));
        return reply;
    }
    if (owner.result != Services::OwnerCheck::Right) return Refused(403, "wrong nick or password");
    if (store.KeepsPictures()) {
        try {
            // The nick is taken from the checked account rather than from the form.
            store.SavePicture(owner.account->nick, upload->jpeg);
        } catch (const StoreError&) {
            return Refused(503, "the picture could not be stored now; try later");
        }
    } else if (!StorePictureFile(pictureFolder, PictureFileName(owner.account->nick), upload->jpeg)) {
        return Refused(500, "the picture could not be stored");
    }
    return Answer(200, std::string(web::kDoneToken));
}

}  // namespace kavra::server
