#pragma once
// The libcurl transport: serves the web requests, downloads and the service directory alike. One
// transport belongs to one thread at a time; a job on a worker thread makes its own.
#include <memory>
#include <stop_token>

#include "net/web/transport.h"

namespace kavra::web {

class CurlTransport : public WebTransport {
public:
    // Once `stop` is requested the exchange under way ends within about a second, and every later
    // one fails at once.
    explicit CurlTransport(std::stop_token stop = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    std::optional<std::string> PostText(const std::string& url, const std::string& body, ReadTimeout timeout) override;
    std::optional<std::string> PostForm(const std::string& url, const std::vector<FormEntry>& entries,
                                        ReadTimeout timeout) override;
    std::optional<std::string> GetBytes(const std::string& url, ReadTimeout timeout) override;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::stop_token stop_;
    std::optional<std::string> Perform(const std::string& url, const std::string* postBody, ReadTimeout timeout);
};

}  // namespace kavra::web
