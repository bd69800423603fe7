#pragma once
// Just enough JSON for the browser's DevTools messages: a parsed value tree, lookups that give a
// null value for anything absent, and quoting of strings for the messages we send.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavra::test_support {

class JsonValue {
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool Boolean() const { return type_ == Type::Boolean && boolean_; }
    double Number() const { return type_ == Type::Number ? number_ : 0; }
    // A string's text; empty for any other type.
    const std::string& Text() const { return text_; }
    // A member of an object, or a null value.
    const JsonValue& operator[](std::string_view key) const;
    const std::vector<JsonValue>& Items() const { return items_; }

    // A document, or nothing when it is not well-formed JSON.
    static std::optional<JsonValue> Parse(std::string_view text);

private:
    friend class JsonParser;
    Type type_ = Type::Null;
    bool boolean_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// A JSON string literal of `text` (UTF-8), quotes included.
std::string JsonQuote(std::string_view text);

}  // namespace kavra::test_support
