#pragma once
// The statistics service: launches, likes and the counters of finished sessions, by game number.
#include <string>
#include <string_view>

#include "store.h"

namespace kavra::server {

class StatisticsService {
public:
    explicit StatisticsService(ServiceStore& store) : store_(store) {}
    std::string Answer(std::string_view body);

private:
    ServiceStore& store_;
};

}  // namespace kavra::server
