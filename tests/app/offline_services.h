// Web services for window tests: every request is recorded and fails, so no test depends on a
// services server that happens to run on this machine.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/web_services.h"
#include "ui/media/qt_audio_streams.h"

namespace kavra::testing {

class OfflineTransport : public web::WebTransport {
public:
    struct Request {
        std::string url, body;
    };
    // Requests of every offline transport since the last Clear.
    static std::vector<Request>& Log() {
        static std::vector<Request> log;
        return log;
    }
    std::optional<std::string> PostText(const std::string& url, const std::string& body, web::ReadTimeout) override {
        Log().push_back({url, body});
        return std::nullopt;
    }
    std::optional<std::string> PostForm(const std::string& url, const std::vector<web::FormEntry>& entries,
                                        web::ReadTimeout) override {
        std::string body;
        for (const auto& [name, value] : entries) body += (body.empty() ? "" : "&") + name + "=" + value;
        Log().push_back({url, body});
        return std::nullopt;
    }
    std::optional<std::string> GetBytes(const std::string& url, web::ReadTimeout) override {
        Log().push_back({url, {}});
        return std::nullopt;
    }
};

inline void UseOfflineServices() {
    OfflineTransport::Log().clear();
    WebServices::SetTransportFactory([] { return std::make_unique<OfflineTransport>(); });
    // The radio's stations and any other stream beyond this machine stay silent.
    QtAudioStreams::SetLoopbackOnly(true);
}

}  // namespace kavra::testing
