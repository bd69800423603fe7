// The news page, the service directory and the points page: what the server says about itself.
#include <algorithm>

#include "protocol/service_directory.h"
#include "protocol/web_news.h"
#include "records/cipher.h"
#include "records/settings.h"
#include "services.h"
#include "web_front/page.h"

namespace kavra::server {

namespace web = protocol::web;

// Each entry is the base address plus the service's path, enciphered under a start key derived
// from the entry's own key; the optional entries appear only when configured.
std::string Services::Directory() const {
    ServiceDirectory directory;
    directory.worldTopTenPaused = worldPaused_;
    // A non-empty `base` replaces baseUrl_, so the FTP and points entries pass an empty path and a
    // full address of their own.
    const auto address = [&](std::string_view key, std::string_view path, const std::string& base = {}) {
        std::string url = base.empty() ? baseUrl_ : base;
        url.append(path);
        return EncipherText(url, DirectoryStartKey(key));
    };
    directory.worldTopTen = address(kDirectoryWorldTopTen, kWorldPath);
    directory.statistics = address(kDirectoryStatistics, kStatisticsPath);
    directory.account = address(kDirectoryAccount, kAccountPath);
    // The game's own additions: the other services move with the directory too.
    directory.pictureStore = address(kDirectoryPictureStore, kPicturePrefix);
    directory.addressEcho = address(kDirectoryAddressEcho, kEchoPath);
    directory.tournament = address(kDirectoryTournament, kTournamentPath);
    directory.news = address(kDirectoryNews, kNewsPath);
    directory.picturePost = address(kDirectoryPicturePost, kPictureUploadPath);
    // The picture upload lives on an FTP server of the operator's choice, user and password in the
    // address, enciphered like the rest.
    if (!ftpUrl_.empty()) directory.pictureUpload = address(kDirectoryPictureUpload, "", ftpUrl_);
    // Present when an explicit address is set or the server serves its own points page.
    if (const auto points = PointsPageAddress()) directory.pointsPage = address(kDirectoryPointsPage, "", *points);
    return WriteServiceDirectory(directory);
}

namespace {

// The length of the UTF-8 sequence starting at `text[i]`, or 0 when it is not a valid one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t value = 0;
    // The lead byte's high bits give the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
    // gives 4; a stray continuation byte or a byte of 0xF8 and up gives 0.
    if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07;
    else return 0;
    // A sequence cut off by the end of the text is invalid.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value each length may carry rejects overlong forms: C0 80 decodes to 0, below
    // 0x80, so 0 is returned; F4 90 80 80 decodes to 0x110000, above the limit.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

// Blanks around the text are trimmed first, and the length limit applies to the trimmed bytes
// before any normalising.
std::optional<std::string> CheckNewsText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > kNewsTextBytes) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length == 0) return std::nullopt;
        const auto c = static_cast<unsigned char>(text[i]);
        // Of the control characters only tab, LF and CR pass: a tab becomes a space, CR is
        // dropped, LF is kept, so "a\r\nb" becomes "a\nb"; DEL is refused.
        if (length == 1 && (c < 0x20 || c == 0x7F)) {
            if (c != '\n' && c != '\t' && c != '\r') return std::nullopt;
            if (c != '\r') out.push_back(c == '\t' ? ' ' : '\n');
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string Services::NewsPage() {
    const auto items = store_.LatestNews(kNewsOnPage);
    // The marker carries the first item's number, capped at kMaxNewsNumber, or 0 when there is no
    // news.
    const std::int32_t latest = items.empty() ? 0 : std::min(items.front().number, kMaxNewsNumber);
    const std::string marker = web::NewsMarker(latest);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kavra news</title>\n"
        "<style>body{font-family:sans-serif;max-width:44em;margin:2em auto;padding:0 1em;background:#fdfaf3;"
        "color:#222}h1{color:#7a1010}article{border-top:1px solid #d8cfbf;padding:.6em 0}"
        ".when{color:#7a5a20;font-size:.9em}.marker{color:#bbb;font-size:.7em}</style>\n</head>\n<body>\n"
        "<h1>Kavra news</h1>\n";
    if (items.empty()) page += "<p>No news yet.</p>\n";
    for (const auto& item : items) {
        page += "<article id=\"n" + std::to_string(item.number) + "\"><div class=\"when\">No. " +
                std::to_string(item.number) + " &middot; " + web_front::Escape(item.date) + "</div>\n<p>";
        // Line breaks of the item stay line breaks on the page.
        for (const char c : web_front::Escape(item.text)) {
            if (c == '\n') page += "<br>\n";
            else page.push_back(c);
        }
        page += "</p></article>\n";
    }
    page += "<p class=\"marker\">" + marker + "</p>\n</body>\n</html>\n";
    return page;
}

// An explicit address wins; otherwise the server's own page at baseUrl_ plus kPointsPath, and only
// when there is text to serve.
std::optional<std::string> Services::PointsPageAddress() const {
    if (!pointsPage_.address.empty()) return pointsPage_.address;
    if (pointsPage_.text.empty()) return std::nullopt;
    return baseUrl_ + std::string(kPointsPath);
}

// nullopt when no points text is configured, the same case in which PointsPageAddress offers no
// own page.
std::optional<std::string> Services::PointsPageReply() const {
    if (pointsPage_.text.empty()) return std::nullopt;
    return PointsPageHtml(pointsPage_.text);
}

}  // namespace kavra::server
