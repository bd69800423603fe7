#include "protocol/web_body.h"

#include <algorithm>

#include "protocol/web_fields.h"
#include "records/codec1251.h"
#include "words/utf8.h"

namespace kavra::protocol::web {
namespace {

constexpr char kFieldJoin = '&';
constexpr char kNameEnd = '=';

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

// Control characters, and 0x98, which has no Windows-1251 character.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F || c == 0x98; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes a text-body value escapes, and their escapes: the field join, the name end, the escape
// sign itself, and "+", which form decoders read as a space.
constexpr std::pair<char, std::string_view> kTextEscapes[] = {{'%', "%25"}, {'&', "%26"}, {'+', "%2B"}, {'=', "%3D"}};

std::optional<std::string_view> TextEscape(char c) {
    for (const auto& [plain, escape] : kTextEscapes)
        if (plain == c) return escape;
    return std::nullopt;
}

// The byte an escape at `text[at]` stands for, when it is one of ours.
std::optional<char> TextEscapeAt(std::string_view text, std::size_t at) {
    if (text[at] != '%' || at + 3 > text.size()) return std::nullopt;
    const int high = HexValue(text[at + 1]), low = HexValue(text[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    for (const auto& [plain, escape] : kTextEscapes)
        if (high * 16 + low == static_cast<unsigned char>(plain)) return plain;
    return std::nullopt;
}

// Only our four escapes are decoded: values from copies that escape nothing keep every other "%"
// and "+" as they are.
std::string TextUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const auto plain = TextEscapeAt(text, i)) {
            out.push_back(*plain);
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::string TextBody(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += kFieldJoin;
        body += name;
        body += kNameEnd;
        for (const char c : value) {
            if (const auto escape = TextEscape(c)) body += *escape;
            else body += c;
        }
    }
    return Utf8To1251(body);
}

std::optional<ParsedBody> ParseBody(std::string_view body) {
    if (body.size() > kMaxBodyBytes) return std::nullopt;
    ParsedBody parsed;
    if (body.empty()) return parsed;
    const std::string_view gameKey = field::kGameKey;
    std::size_t start = 0;
    while (start <= body.size()) {
        const auto end = std::min(body.find(kFieldJoin, start), body.size());
        if (parsed.fields.size() == kMaxBodyFields) return std::nullopt;
        const std::string_view field = body.substr(start, end - start);
        const auto eq = field.find(kNameEnd);
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        std::string_view name = field.substr(0, eq);
        for (const char c : name)
            if (!IsNameChar(c)) return std::nullopt;
        // The game key sits in front of the first game field; it is never a field of its own.
        const bool keyed = name.size() > gameKey.size() && name.substr(0, gameKey.size()) == gameKey;
        if (keyed) {
            if (parsed.gameKey) return std::nullopt;
            parsed.gameKey = true;
            name.remove_prefix(gameKey.size());
        }
        for (const auto& f : parsed.fields)
            if (f.name == name) return std::nullopt;
        parsed.fields.push_back({std::string(name), std::string(field.substr(eq + 1)), keyed});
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

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (IsNameChar(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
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
        } else {
            value = TextUnescape(value);
        }
        for (const unsigned char c : value)
            if (IsControl(c)) return std::nullopt;
        request.fields_.push_back({f.name, std::move(value), f.keyed});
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

}  // namespace kavra::protocol::web
