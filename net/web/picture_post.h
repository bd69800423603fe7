#pragma once
// The account picture goes to our services over HTTP (protocol/picture_upload.h), with the
// account's nick and password, when the service directory announces where. Plain C++; one
// blocking call, which the game makes on a worker thread.
#include <stop_token>
#include <string>
#include <string_view>

namespace kavra::web {

// True when the services stored the picture. On failure `error` (when given) says why: the
// services' own refusal text, or the transfer's error. Ends at the request limits, or within about
// a second once `stop` is requested.
bool PostAccountPicture(const std::string& url, const std::string& nick, const std::string& password,
                        std::string_view jpeg, std::string* error = nullptr, std::stop_token stop = {});

}  // namespace kavra::web
