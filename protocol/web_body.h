#pragma once
// The body of a web request. It takes one of two forms, fixed per request, both with the content
// type application/x-www-form-urlencoded: a text body (the fields "name=value" joined by "&",
// Windows-1251, values sent as they are but for four escapes below) or a form list (the HTTP client
// percent-encodes the entries). Field names are plain ASCII in both, so the services split either
// form alike and decode the values by the form the request's names fix.
//
// Text-body escapes: a value would be cut at a raw "&" (and a form decoder would read "+" as a
// space), so the game writes "%" as "%25", "&" as "%26", "+" as "%2B" and "=" as "%3D", and nothing
// else. The services decode exactly these four (hex digits in either case) and keep every other
// byte, so a body from a copy that escapes nothing reads as before. The one ambiguity: such a copy's
// value holding one of the four escapes as literal text ("%26") is read as the escaped byte; the
// same copy reads back the same way every time (a password registered so logs in so).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavra::protocol::web {

using Field = std::pair<std::string, std::string>;  // name, value; joined as name=value
using Fields = std::vector<Field>;

// --- Writing (the game) --------------------------------------------------------------------------

// "name=value&..." of UTF-8 fields, converted to Windows-1251, values with the four escapes above.
std::string TextBody(const Fields& fields);

// --- Reading (the services) ----------------------------------------------------------------------

// Bodies above this size are refused before parsing.
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;
// No request has more fields (the save-profile request has 16); a body of thousands of short
// fields would cost a quadratic search for a name given twice.
inline constexpr std::size_t kMaxBodyFields = 64;

struct RawField {
    std::string name;
    std::string value;   // as received: not yet percent-decoded
    bool keyed = false;  // the game key stood in front of the name (and is stripped)
};

struct ParsedBody {
    std::vector<RawField> fields;
    bool gameKey = false;  // some field name carried the game key in front, which is stripped
};

// Splits a body into fields. Nothing when the body is too large or has too many fields, a field has
// no "=", a name is empty or not made of letters and digits, or a name occurs twice.
std::optional<ParsedBody> ParseBody(std::string_view body);

// Case-sensitive: the names the game sends are fixed.
bool HasField(const ParsedBody& body, std::string_view name);

enum class BodyForm { Text, FormList };

// The decoded fields of one request. Values of a form list are percent-decoded ("+" is a space) and
// converted from UTF-8 to Windows-1251 when they are UTF-8; values of a text body lose the four
// text-body escapes and are otherwise taken as they are. Form values that are not UTF-8 are taken as Windows-1251.
// Every value is then Windows-1251 text.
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

// Percent-decoding of one form value; nothing on a malformed escape.
std::optional<std::string> PercentDecode(std::string_view text);
// Percent-encoding of one form value: letters, digits and "-._~" stay, every other byte is %XX.
std::string PercentEncode(std::string_view text);

}  // namespace kavra::protocol::web
