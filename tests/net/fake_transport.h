#pragma once
// A transport that records the last request and answers with a set reply (or fails).
#include <optional>
#include <string>
#include <vector>

#include "net/web/transport.h"

namespace kavra::web::testing {

class FakeTransport : public WebTransport {
public:
    enum class Method { None, Text, Form, Get };

    std::optional<std::string> reply;  // nothing: the exchange fails
    Method method = Method::None;
    std::string url, body;
    std::vector<FormEntry> entries;
    ReadTimeout timeout = ReadTimeout::Default;

    std::optional<std::string> PostText(const std::string& u, const std::string& b, ReadTimeout t) override {
        method = Method::Text, url = u, body = b, timeout = t;
        return reply;
    }
    std::optional<std::string> PostForm(const std::string& u, const std::vector<FormEntry>& e, ReadTimeout t) override {
        method = Method::Form, url = u, entries = e, timeout = t;
        return reply;
    }
    std::optional<std::string> GetBytes(const std::string& u, ReadTimeout t) override {
        method = Method::Get, url = u, timeout = t;
        return reply;
    }
};

}  // namespace kavra::web::testing
