/*
 * Chooses the points page's directory entry and reply: an operator-given address wins; otherwise a
 * non-empty text is served here at kPointsPath.
 */
#include "services.h"

namespace kavra::server {

std::optional<std::string> Services::PointsPageAddress() const {
    if (!pointsPage_.address.empty()) return pointsPage_.address;
    if (pointsPage_.text.empty()) return std::nullopt;
    return baseUrl_ + std::string(kPointsPath);
}

std::optional<std::string> Services::PointsPageReply() const {
    if (pointsPage_.text.empty()) return std::nullopt;
    return PointsPageHtml(pointsPage_.text);
}

}  // namespace kavra::server
