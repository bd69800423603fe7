#pragma once
// The world top ten service: result tables by category, the own place, and the chat and guest
// book, which are kept as world tables whose rows are lines.
#include <optional>
#include <string>
#include <string_view>

#include "protocol/web_requests.h"
#include "service_fields.h"
#include "store.h"
#include "write_limits.h"

namespace kavra::server {

class WorldService {
public:
    explicit WorldService(ServiceStore& store) : store_(store) {}
    std::string Answer(std::string_view body, std::string_view address);
    // What holds back one client address's writes (shared with the other services); none until set.
    void SetWriteLimits(WriteLimits* limits) { writes_ = limits; }

private:
    using Address = std::string_view;
    std::string TableSize(const protocol::web::request::WorldTableSize& r, Address address);
    std::string TopTen(const protocol::web::request::WorldTopTen& r, Address address);
    std::string OwnPlace(const protocol::web::request::WorldOwnPlace& r, Address address);
    std::string Result(const protocol::web::request::WorldResult& r, Address address);

    ServiceStore& store_;
    WriteLimits* writes_ = nullptr;
};

}  // namespace kavra::server
