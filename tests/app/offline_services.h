// Web services for window tests: every request is recorded and fails, so no test depends on a
// services server that happens to run on this machine. Requests come from worker threads.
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
    // The requests of every offline transport since the last Clear, as they are now.
    static std::vector<Request> Log() {
        const std::lock_guard lock(State().mutex);
        return State().log;
    }
    static void Clear() {
        const std::lock_guard lock(State().mutex);
        State().log.clear();
    }
    std::optional<std::string> PostText(const std::string& url, const std::string& body, web::ReadTimeout) override {
        Add({url, body});
        return std::nullopt;
    }
    std::optional<std::string> PostForm(const std::string& url, const std::vector<web::FormEntry>& entries,
                                        web::ReadTimeout) override {
        std::string body;
        for (const auto& [name, value] : entries) body += (body.empty() ? "" : "&") + name + "=" + value;
        Add({url, body});
        return std::nullopt;
    }
    std::optional<std::string> GetBytes(const std::string& url, web::ReadTimeout) override {
        Add({url, {}});
        return std::nullopt;
    }

private:
    struct Shared {
        std::mutex mutex;
        std::vector<Request> log;
    };
    static Shared& State() {
        static Shared shared;
        return shared;
    }
    static void Add(Request request) {
        const std::lock_guard lock(State().mutex);
        State().log.push_back(std::move(request));
    }
};

inline void UseOfflineServices() {
    OfflineTransport::Clear();
    WebServices::SetTransportFactory([](std::stop_token) { return std::make_unique<OfflineTransport>(); });
    // The radio's stations and any other stream beyond this machine stay silent.
    QtAudioStreams::SetLoopbackOnly(true);
}

}  // namespace kavra::testing
