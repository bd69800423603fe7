#include "net/web/curl_common.h"

namespace kavra::web::curl {

namespace {

// libcurl calls this about once a second while it waits and more often while bytes move, so a
// stop is noticed within a second even when the other side is silent.
int CheckStop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return StopRequested(static_cast<const std::stop_token*>(stop)) ? 1 : 0;
}

}  // namespace

void InitOnce() {
    // Thread-safe in the libcurl we build on (7.84 and later); the static keeps it to one call.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

void AbortOnStop(CURL* curl, const std::stop_token* stop) {
    if (!stop || !stop->stop_possible()) return;
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckStop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::stop_token*>(stop));
}

}  // namespace kavra::web::curl
