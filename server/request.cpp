#include "request.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "records/codec1251.h"
#include "words/utf8.h"

namespace kavra::server {

namespace {

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsAscii(std::string_view text) {
    for (const unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto character = DecodeUtf8At(text, i);
        if (!character) return false;
        i += character->length;
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<ParsedBody> ParseBody(std::string_view body) {
    if (body.size() > kMaxBodyBytes) return std::nullopt;
    ParsedBody parsed;
    if (body.empty()) return parsed;
    std::size_t start = 0;
    while (start <= body.size()) {
        const auto end = std::min(body.find('&', start), body.size());
        const std::string_view field = body.substr(start, end - start);
        const auto eq = field.find('=');
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        std::string_view name = field.substr(0, eq);
        for (const char c : name)
            if (!IsNameChar(c)) return std::nullopt;
        // The game key sits in front of the first game field; it is never a field of its own.
        if (name.size() > kGameKey.size() && name.substr(0, kGameKey.size()) == kGameKey) {
            if (parsed.gameKey) return std::nullopt;
            parsed.gameKey = true;
            name.remove_prefix(kGameKey.size());
        }
        for (const auto& f : parsed.fields)
            if (f.name == name) return std::nullopt;
        parsed.fields.push_back({std::string(name), std::string(field.substr(eq + 1))});
        start = end + 1;
    }
    return parsed;
}

bool HasField(const ParsedBody& body, std::string_view name) {
    for (const auto& f : body.fields)
        if (f.name == name) return true;
    return false;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<Request> Request::Decode(const ParsedBody& body, BodyForm form) {
    Request request;
    request.gameKey_ = body.gameKey;
    for (const auto& f : body.fields) {
        std::string value = f.value;
        if (form == BodyForm::FormList) {
            auto decoded = PercentDecode(value);
            if (!decoded) return std::nullopt;
            value = std::move(*decoded);
            // Non-ASCII form values may arrive as UTF-8 or as Windows-1251 bytes; stored texts are
            // Windows-1251. UTF-8 with a character that has no Windows-1251 form is refused.
            if (!IsAscii(value) && IsUtf8(value)) {
                auto converted = Utf8To1251Exactly(value);
                if (!converted) return std::nullopt;
                value = std::move(*converted);
            }
        }
        for (const unsigned char c : value)
            if (c < 0x20 || c == 0x7F || c == 0x98) return std::nullopt;  // 0x98 has no Windows-1251 character
        request.fields_.push_back({f.name, std::move(value)});
    }
    return request;
}

bool Request::has(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return true;
    return false;
}

std::optional<std::string> Request::get(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return f.value;
    return std::nullopt;
}

bool IsValidText(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return false;
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == 0x98) return false;
        if (c == '$' || c == '*' || c == '~' || c == '&') return false;
    }
    return true;
}

bool IsValidNick(std::string_view nick) {
    if (nick.empty() || nick.front() == '.' || !IsValidText(nick, 20)) return false;
    for (const char c : nick)
        if (c == ' ' || c == '/' || c == '\\') return false;
    return true;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 24) return std::nullopt;
    std::string normal;
    bool mark = false;
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' && i == 0) {
            normal.push_back(c);
        } else if (c == '.' || c == ',') {
            if (mark) return std::nullopt;
            mark = true;
            normal.push_back('.');
        } else if (c >= '0' && c <= '9') {
            digit = true;
            normal.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec != std::errc() || ptr != normal.data() + normal.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace kavra::server
