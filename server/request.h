#pragma once
// Request bodies of the web services. Two forms arrive with the same content type: text bodies
// (Windows-1251 text sent as it is, fields "name=value" joined by "&") and form lists
// (percent-encoded HTML forms). Field names are plain ASCII in both, so one parser splits the body
// and keeps the raw values; the service decides from the names which form it has and decodes the
// values accordingly.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::server {

// Bodies above this size are refused before parsing.
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

// The account service knows the game by this key, glued in front of the first game field
// ("egfmsschkon=0"). The parser strips it and remembers that it was there.
inline constexpr std::string_view kGameKey = "egfmssch";

struct RawField {
    std::string name;
    std::string value;  // as received: not yet percent-decoded
};

struct ParsedBody {
    std::vector<RawField> fields;
    bool gameKey = false;  // some field name carried the game key in front
};

// Splits a body into fields. Nothing when the body is too large, a field has no "=", a name is
// empty or not made of letters and digits, or a name occurs twice.
std::optional<ParsedBody> ParseBody(std::string_view body);

enum class BodyForm { Text, FormList };

// The decoded fields of one request. Values of a form list are percent-decoded ("+" is a space) and
// converted from UTF-8 to Windows-1251 when they are UTF-8; values of a text body are taken as they
// are. Form values that are not UTF-8 are taken as Windows-1251. Every value is then Windows-1251
// text.
class Request {
public:
    // Nothing when a value cannot be decoded (bad percent escape, a character without a
    // Windows-1251 form, control characters).
    static std::optional<Request> Decode(const ParsedBody& body, BodyForm form);

    bool gameKey() const { return gameKey_; }
    bool has(std::string_view name) const;
    // The value, or nothing when the field is absent.
    std::optional<std::string> get(std::string_view name) const;
    const std::vector<RawField>& fields() const { return fields_; }

private:
    std::vector<RawField> fields_;
    bool gameKey_ = false;
};

// Case-sensitive: the names the game sends are fixed.
bool HasField(const ParsedBody& body, std::string_view name);

// Percent-decoding of one form value; nothing on a malformed escape.
std::optional<std::string> PercentDecode(std::string_view text);

// Value checks. A text value is Windows-1251 without control characters, of at most `maxBytes`
// bytes, and without the characters that separate or close reply records ("$", "*", "~") or end
// a text-body field ("&").
bool IsValidText(std::string_view text, std::size_t maxBytes);
// A nick: 1 to 20 bytes of valid text, no space, no "/" or "\" (it names a picture file) and not
// starting with ".".
bool IsValidNick(std::string_view nick);
// A decimal integer that fits 32 bits, with an optional leading "-".
std::optional<std::int32_t> ParseInt(std::string_view text);
// A rating as the game sends it: digits, an optional "-" in front and one "." or "," mark.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace kavra::server
