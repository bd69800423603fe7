#pragma once
// The world top ten service: result tables by category, the own place, and the chat and guest
// book, which are kept as world tables whose rows are lines.
#include <optional>
#include <string>
#include <string_view>

#include "service_fields.h"
#include "store.h"
#include "write_limits.h"

namespace kavra::server {

class WorldService {
public:
    explicit WorldService(ServiceStore& store) : store_(store) {}
    std::string Answer(std::string_view body, std::string_view address);
    // How fast one client address may enter world results and chat lines; not limited until set.
    void SetWriteRate(WriteRate rate) { writes_.emplace(rate); }

private:
    std::string Result(CheckedFields& f);

    ServiceStore& store_;
    std::optional<WriteLimits> writes_;
};

}  // namespace kavra::server
