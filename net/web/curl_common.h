#pragma once
// What every libcurl transfer of the game shares: the library set up once for the whole program,
// and the early end of a transfer whose job has been asked to stop.
#include <curl/curl.h>

#include <stop_token>

namespace kavra::web::curl {

// curl_global_init, once, whichever thread gets here first.
void InitOnce();

// A transfer on `curl` ends with CURLE_ABORTED_BY_CALLBACK soon after `stop` is requested, instead
// of at its time limit. `stop` must outlive the transfer. Replaces any progress function: a
// transfer that reports progress checks the token itself (StopRequested).
void AbortOnStop(CURL* curl, const std::stop_token* stop);

inline bool StopRequested(const std::stop_token* stop) { return stop && stop->stop_requested(); }

}  // namespace kavra::web::curl
