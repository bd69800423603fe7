#pragma once
// The rules by which service replies are read. A reply is 8-bit (Windows-1251) text; all markers
// are ASCII, so the rules work on bytes and only the stored text fields are converted to UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::web {

// Which of two tokens a reply holds. Both may occur anywhere, also inside words; when both occur
// the second one wins.
enum class TokenOutcome { Neither, First, Second };
bool HasToken(std::string_view reply, std::string_view token);
TokenOutcome CheckTokens(std::string_view reply, std::string_view first, std::string_view second);

// The digits right after the last "$" that is not the reply's last character. Nothing when there
// is no such "$" or the digits are not a valid integer; no earlier "$" is tried.
std::optional<int> ReplyNumber(std::string_view reply);

// The text from the first "$" (not the last character) up to the next "$", or to the end, read
// as an integer.
std::optional<int> ReplyPoints(std::string_view reply);

// The fields of the one record after the first "$": field 1 is element 0. Nothing when the reply
// holds no "$" before its last character.
std::optional<std::vector<std::string>> SingleRecord(std::string_view reply, char separator = ' ');

// Up to ten records: each "$" (not the last character) starts one, ending at the next "*".
inline constexpr std::size_t kMaxListRecords = 10;
std::vector<std::vector<std::string>> ListRecords(std::string_view reply, char separator = ' ');

// A decimal integer with an optional leading "-", within 32 bits.
std::optional<int> ParseInteger(std::string_view text);

// Digits, spaces and "-" up to the first other character, which is the decimal mark; digits after
// it are the fraction. Never fails; empty text is 0.
double ParseRating(std::string_view text);

// The shortest plain decimal with "." as the mark; magnitudes below 0.00001 are "0".
std::string FormatDecimal(double value);

// Stores the fields of one record by their 1-based numbers. Fields the record lacks keep their
// defaults; an integer field that is not one marks the whole record failed.
class FieldReader {
public:
    explicit FieldReader(const std::vector<std::string>& fields) : fields_(fields) {}
    void Text(std::size_t number, std::string& out) const;
    void Letter(std::size_t number, char& out) const;
    void Integer(std::size_t number, int& out);
    void Rating(std::size_t number, double& out) const;
    bool Ok() const { return ok_; }

private:
    const std::string* Field(std::size_t number) const;
    const std::vector<std::string>& fields_;
    bool ok_ = true;
};

}  // namespace kavra::web
