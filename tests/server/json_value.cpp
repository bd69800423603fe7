/*
 * A recursive-descent parser that turns JSON text into a JsonValue tree, plus member lookup and
 * string quoting for outgoing messages. JsonParser holds the text and a cursor, at_, that every
 * routine advances past what it consumed. Value dispatches on the first character to Object,
 * Array, String, a literal or a number, passing a nesting depth down. It fills JsonValue's private
 * fields directly as a friend. Any failure returns nullopt, which each caller passes straight up,
 * so one bad character rejects the whole document.
 */
#include "json_value.h"

#include <cstdio>
#include <cstdlib>

namespace kavra::test_support {

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    // Trailing text after the first value fails: for "1 2" the cursor stops at the 2, so at_ never
    // reaches the end.
    std::optional<JsonValue> Document() {
        auto value = Value(0);
        Blank();
        if (!value || at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    static constexpr int kMaxDepth = 64;

    void Blank() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Take(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> Value(int depth) {
        // Depth grows by one per enclosing array or object, so values nested past 64 levels fail
        // instead of recursing further.
        if (depth > kMaxDepth) return std::nullopt;
        Blank();
        if (at_ >= text_.size()) return std::nullopt;
        JsonValue value;
        const char c = text_[at_];
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') {
            auto text = String();
            if (!text) return std::nullopt;
            value.type_ = JsonValue::Type::String;
            value.text_ = std::move(*text);
            return value;
        }
        // Literals match as prefixes: "trueX" takes "true", and the leftover "X" then fails in the
        // caller.
        for (const bool truth : {true, false}) {
            if (Take(truth ? "true" : "false")) {
                value.type_ = JsonValue::Type::Boolean;
                value.boolean_ = truth;
                return value;
            }
        }
        // A null needs no fields set; the default JsonValue is already Null.
        if (Take("null")) return value;
        const std::size_t start = at_;
        // Only the characters are checked, not the number grammar; strtod converts the leading
        // part it accepts, e.g. "1e5" gives 100000.
        while (at_ < text_.size() && std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos)
            ++at_;
        // Nothing consumed means no kind of value starts with this character.
        if (start == at_) return std::nullopt;
        value.type_ = JsonValue::Type::Number;
        value.number_ = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
        return value;
    }

    std::optional<JsonValue> Object(int depth) {
        JsonValue value;
        value.type_ = JsonValue::Type::Object;
        // Steps past the '{'; Value saw it but did not consume it.
        ++at_;
        Blank();
        if (Take("}")) return value;
        while (true) {
            Blank();
            // Keys must be strings, so an unquoted key fails here.
            if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
            auto key = String();
            Blank();
            if (!key || !Take(":")) return std::nullopt;
            auto member = Value(depth + 1);
            if (!member) return std::nullopt;
            // Members keep their order, and a repeated key is stored twice; operator[] finds the
            // first one.
            value.members_.emplace_back(std::move(*key), std::move(*member));
            Blank();
            if (Take("}")) return value;
            if (!Take(",")) return std::nullopt;
        }
    }

    std::optional<JsonValue> Array(int depth) {
        JsonValue value;
        value.type_ = JsonValue::Type::Array;
        ++at_;
        Blank();
        if (Take("]")) return value;
        while (true) {
            auto item = Value(depth + 1);
            if (!item) return std::nullopt;
            value.items_.push_back(std::move(*item));
            Blank();
            if (Take("]")) return value;
            if (!Take(",")) return std::nullopt;
        }
    }

    // Exactly four hex digits, consumed as read; "00e9" gives 0xE9, and a non-hex digit fails.
    std::optional<unsigned> Hex4() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        return code;
    }

    // Standard UTF-8 byte layout by range; 0xE9 falls under 0x800 and becomes the two bytes 0xC3
    // 0xA9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // Entered on the opening quote. Bytes other than backslash are copied unchanged, so UTF-8
    // input passes through.
    std::optional<std::string> String() {
        ++at_;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char escape = text_[at_++];
            switch (escape) {
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    auto code = Hex4();
                    if (!code) return std::nullopt;
                    // A surrogate pair is one character.
                    if (*code >= 0xD800 && *code < 0xDC00 && Take("\\u")) {
                        const auto low = Hex4();
                        if (!low) return std::nullopt;
                        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    AppendUtf8(out, *code);
                    break;
                }
                default:
                    out.push_back(escape);
            }
        }
        // The text ended before a closing quote.
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// A linear search that returns the first matching member. A missing key, or a value that is not an
// object, returns a static null, so chained lookups like v["a"]["b"] need no checks.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    static const JsonValue kNull;
    for (const auto& [name, value] : members_)
        if (name == key) return value;
    return kNull;
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text) { return JsonParser(text).Document(); }

// Only quote, backslash and control bytes are escaped; bytes of 0x80 and above pass through, so
// UTF-8 text stays intact.
std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

}  // namespace kavra::test_support
