/*
 * Reads service replies by scanning bytes for "$", "*" and field separators. Tokens are found as
 * substrings, and single numbers are taken after the last or first "$". A reply can hold one
 * record, or up to kMaxListRecords records, each split into string fields. FieldReader then stores
 * those fields into record members by 1-based number. It converts text from Windows-1251 and marks
 * the record failed when an integer field does not parse.
 */
#include "net/web/reply.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "records/codec1251.h"

namespace kavra::web {

// An empty token never counts as found; otherwise find("") would match any reply at position 0.
bool HasToken(std::string_view reply, std::string_view token) {
    return !token.empty() && reply.find(token) != std::string_view::npos;
}

// The second token is tested first, so it wins when both occur.
TokenOutcome CheckTokens(std::string_view reply, std::string_view first, std::string_view second) {
    if (HasToken(reply, second)) return TokenOutcome::Second;
    if (HasToken(reply, first)) return TokenOutcome::First;
    return TokenOutcome::Neither;
}

// The whole text must be the number: "12a" and "" fail, and a value outside int gives
// result_out_of_range and so nothing.
std::optional<int> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading "-" but not "+", which is what the services send.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first "$" if it is not the last character.
std::optional<std::size_t> FirstRecordMark(std::string_view reply) {
    // A "$" in the last position starts nothing, so "abc$" yields nothing.
    std::size_t at = reply.find('$');
    if (at == std::string_view::npos || at + 1 >= reply.size()) return std::nullopt;
    return at;
}

// Always yields at least one field: an empty record gives one empty field, and "a  b" split on
// spaces gives "a", "", "b".
std::vector<std::string> SplitFields(std::string_view record, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t at = record.find(separator, start);
        if (at == std::string_view::npos) {
            fields.emplace_back(record.substr(start));
            return fields;
        }
        fields.emplace_back(record.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

// The search starts one before the end, so a trailing "$" is skipped. For "x$12$7$" it finds the
// "$" before "7" and returns 7. Only digits are collected, so "$-5" or "$x" yields nothing.
std::optional<int> ReplyNumber(std::string_view reply) {
    if (reply.size() < 2) return std::nullopt;
    std::size_t at = reply.rfind('$', reply.size() - 2);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t end = at + 1;
    while (end < reply.size() && IsDigit(reply[end])) ++end;
    return ParseInteger(reply.substr(at + 1, end - at - 1));
}

// Unlike ReplyNumber, takes all text up to the next "$", so "ok$-5$" gives -5 while "ok$12 $"
// fails on the space.
std::optional<int> ReplyPoints(std::string_view reply) {
    auto at = FirstRecordMark(reply);
    if (!at) return std::nullopt;
    std::string_view rest = reply.substr(*at + 1);
    return ParseInteger(rest.substr(0, rest.find('$')));
}

std::optional<std::vector<std::string>> SingleRecord(std::string_view reply, char separator) {
    auto at = FirstRecordMark(reply);
    if (!at) return std::nullopt;
    std::string_view rest = reply.substr(*at + 1);
    return SplitFields(rest.substr(0, rest.find('$')), separator);
}

// The search resumes after each "$", so a "$" inside a record's text also starts a record. Each
// record ends at the next "*", or at the reply's end if none follows.
std::vector<std::vector<std::string>> ListRecords(std::string_view reply, char separator) {
    std::vector<std::vector<std::string>> records;
    for (std::size_t at = reply.find('$');
         at != std::string_view::npos && at + 1 < reply.size() && records.size() < kMaxListRecords;
         at = reply.find('$', at + 1)) {
        std::string_view rest = reply.substr(at + 1);
        records.push_back(SplitFields(rest.substr(0, rest.find('*')), separator));
    }
    return records;
}

// "1 234,5" gives a whole part of 1234, stops at "," and adds 0.5, giving 1234.5. A "-" anywhere
// in the leading part makes the result negative.
double ParseRating(std::string_view text) {
    double whole = 0;
    bool negative = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) whole = whole * 10 + (c - '0');
        else if (c == '-') negative = true;
        else if (c != ' ') break;
    }
    double fraction = 0, scale = 1;
    // Digits beyond double precision change nothing; stopping keeps the scale finite.
    for (++i; i < text.size() && IsDigit(text[i]) && scale < 1e300; ++i) {
        scale *= 10;
        fraction += (text[i] - '0') / scale;
    }
    double value = whole + fraction;
    // A whole part too long for a double becomes the largest finite double instead of infinity.
    if (!std::isfinite(value)) value = std::numeric_limits<double>::max();
    return negative ? -value : value;
}

// Fixed notation without a precision gives the shortest digits that round-trip, so 2.5 becomes
// "2.5". The 400-byte buffer holds the 309 integer digits of the largest double.
std::string FormatDecimal(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return "0";
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, ptr);
}

// Numbers are 1-based: 0 or one past the end gives null, and the callers then leave their output
// untouched.
const std::string* FieldReader::Field(std::size_t number) const {
    if (number == 0 || number > fields_.size()) return nullptr;
    return &fields_[number - 1];
}

void FieldReader::Text(std::size_t number, std::string& out) const {
    if (const std::string* field = Field(number)) out = Cp1251ToUtf8(*field);
}

// Takes the first byte only; an empty field keeps the default.
void FieldReader::Letter(std::size_t number, char& out) const {
    const std::string* field = Field(number);
    if (field && !field->empty()) out = (*field)[0];
}

// A missing field leaves out and Ok() alone. A present but malformed field leaves out unchanged
// and marks the record failed, which is why this method is not const.
void FieldReader::Integer(std::size_t number, int& out) {
    const std::string* field = Field(number);
    if (!field) return;
    if (auto value = ParseInteger(*field)) out = *value;
    else ok_ = false;
}

// Never fails, so a rating field can never mark the record failed.
void FieldReader::Rating(std::size_t number, double& out) const {
    if (const std::string* field = Field(number)) out = ParseRating(*field);
}

}  // namespace kavra::web
