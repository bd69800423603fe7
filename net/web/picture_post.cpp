/*
 * Sends the account picture, with the nick and password, as one HTTP(S) POST through libcurl. The
 * body and content type come from the protocol's picture-upload rules, and the reply is collected
 * in memory. Success needs both status 200 and the done token in the reply text. An empty picture
 * or nick is refused before any handle is created. The handle and header list belong to
 * unique_ptrs and are freed on every return path.
 */
#include "net/web/picture_post.h"

#include <memory>

#include "net/web/curl_common.h"
#include "net/web/transport.h"
#include "protocol/picture_upload.h"
#include "protocol/web_reply.h"

namespace kavra::web {

namespace {

// Appends each chunk to the reply string and reports the full count, so libcurl keeps reading
// until the reply ends.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool PostAccountPicture(const std::string& url, const std::string& nick, const std::string& password,
                        std::string_view jpeg, std::string* error, std::stop_token stop) {
    if (jpeg.empty() || nick.empty()) {
        SetError(error, "no picture or no nick");
        return false;
    }
    curl::InitOnce();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        SetError(error, "libcurl cannot start");
        return false;
    }
    CURL* curl = handle.get();
    // POSTFIELDS does not copy the data, so this body must stay alive until curl_easy_perform
    // returns, which it does as a local.
    const std::string body = protocol::web::PictureUploadBody(nick, password, jpeg);
    const std::string type = "Content-Type: " + std::string(protocol::web::kPictureUploadType);
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, type.c_str()));
    // Without this curl waits a second for a "100 Continue" on larger bodies.
    if (!headers || !curl_slist_append(headers.get(), "Expect:")) {
        SetError(error, "out of memory");
        return false;
    }
    std::string reply;
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 3xx arrives as its own status and fails the check for 200.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // Set before POSTFIELDS so libcurl uses this length instead of strlen, which would stop at the
    // first zero byte of the JPEG.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kRequestLimitMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl::AbortOnStop(curl, &stop);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode rc = curl_easy_perform(curl);
    // Read even after a failed transfer; it stays 0 when no response arrived.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK) {
        SetError(error, message[0] ? message : curl_easy_strerror(rc));
        return false;
    }
    // Both conditions are required. A 200 whose text lacks the token fails with that text as the
    // error. An empty reply with status 500 gives "HTTP status 500".
    if (status != 200 || !protocol::web::HasToken(reply, protocol::web::kDoneToken)) {
        SetError(error, reply.empty() ? "HTTP status " + std::to_string(status) : reply);
        return false;
    }
    return true;
}

}  // namespace kavra::web
