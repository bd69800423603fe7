/*
 * Performs one HTTP GET or POST through a reused libcurl easy handle and returns the reply body,
 * or nothing on any failure. PostText, PostForm and GetBytes all go through Perform, which resets
 * the handle so no option of the previous exchange carries over, collects the body into a string
 * and applies the stop token given at construction. The Handle struct keeps libcurl types out of
 * the header.
 */
#include "net/web/curl_transport.h"

#include "net/web/curl_common.h"
#include "protocol/web_wire.h"

namespace kavra::web {

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    // Returning the full size tells libcurl every byte was taken; anything less would end the
    // transfer with a write error.
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

struct CurlTransport::Handle {
    CURL* curl = nullptr;
};

CurlTransport::CurlTransport(std::stop_token stop) : handle_(std::make_unique<Handle>()), stop_(std::move(stop)) {
    curl::InitOnce();
    // curl_easy_init may return null; Perform then fails every call.
    handle_->curl = curl_easy_init();
}

CurlTransport::~CurlTransport() {
    if (handle_->curl) curl_easy_cleanup(handle_->curl);
}

std::optional<std::string> CurlTransport::Perform(const std::string& url, const std::string* postBody,
                                                  ReadTimeout timeout) {
    CURL* curl = handle_->curl;
    // A stop already requested fails the call before any network work.
    if (!curl || curl::StopRequested(&stop_)) return std::nullopt;
    curl_easy_reset(curl);
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout == ReadTimeout::Short ? kReadTimeoutMs : kRequestLimitMs);
    // Only web addresses: a damaged or edited address must not read local files or other schemes.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect could lead anywhere.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // With FAILONERROR an HTTP status of 400 or more ends the transfer with an error code; the
    // status check below covers the same replies either way.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl::AbortOnStop(curl, &stop_);
    curl_slist* headers = nullptr;
    if (postBody) {
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // Without this curl waits a second for a "100 Continue" on larger bodies.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
        // libcurl does not copy POSTFIELDS, so the body must live until curl_easy_perform returns;
        // every caller keeps it for the whole call.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
    }
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The header list is freed after every transfer, failed or not.
    curl_slist_free_all(headers);
    if (code != CURLE_OK || status >= 400) return std::nullopt;
    return reply;
}

std::optional<std::string> CurlTransport::PostText(const std::string& url, const std::string& body,
                                                   ReadTimeout timeout) {
    return Perform(url, &body, timeout);
}

std::optional<std::string> CurlTransport::PostForm(const std::string& url, const std::vector<FormEntry>& entries,
                                                   ReadTimeout timeout) {
    const std::string body = protocol::web::FormBody(entries);
    return Perform(url, &body, timeout);
}

std::optional<std::string> CurlTransport::GetBytes(const std::string& url, ReadTimeout timeout) {
    return Perform(url, nullptr, timeout);
}

}  // namespace kavra::web
