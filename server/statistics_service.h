#pragma once
// The statistics service: launches, likes and the counters of finished sessions, by game number.
#include <string>
#include <string_view>

#include "protocol/web_requests.h"
#include "store.h"
#include "write_limits.h"

namespace kavra::server {

class StatisticsService {
public:
    explicit StatisticsService(ServiceStore& store) : store_(store) {}
    std::string Answer(std::string_view body, std::string_view address);
    // What holds back one client address's writes (shared with the other services); none until set.
    void SetWriteLimits(WriteLimits* limits) { writes_ = limits; }

private:
    using Address = std::string_view;
    std::string Read(const protocol::web::request::ReadStatistics& r, Address address);
    std::string Start(const protocol::web::request::StartReport& r, Address address);
    std::string Like(const protocol::web::request::Like& r, Address address);
    std::string Report(const protocol::web::request::GameReport& r, Address address);

    ServiceStore& store_;
    WriteLimits* writes_ = nullptr;
};

}  // namespace kavra::server
