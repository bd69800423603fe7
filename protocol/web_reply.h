#pragma once
// How a service reply is framed, for the game that reads it and the services that write it. A reply
// is 8-bit (Windows-1251) text; all markers are ASCII, so the rules work on bytes.
//
//   tokens        "ok", "is" and "no", found anywhere in the reply
//   number        "$" and decimal digits; the services close it with "*"
//   single record "$", the fields joined by a separator (a space; "~" for the profile), "$"
//   list          up to ten records, each "$", the fields, "*"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::protocol::web {

inline constexpr std::string_view kDoneToken = "ok";
inline constexpr std::string_view kTakenToken = "is";
inline constexpr std::string_view kRefusedToken = "no";
inline constexpr char kRecordMark = '$';
inline constexpr char kListRecordEnd = '*';
inline constexpr char kFieldSeparator = ' ';
inline constexpr char kProfileSeparator = '~';
inline constexpr std::size_t kMaxListRecords = 10;

// --- Reading -------------------------------------------------------------------------------------

// Which of two tokens a reply holds. Both may occur anywhere, also inside words; when both occur
// the second one wins.
enum class TokenOutcome { Neither, First, Second };
bool HasToken(std::string_view reply, std::string_view token);
TokenOutcome CheckTokens(std::string_view reply, std::string_view first, std::string_view second);

// Whether a reply refuses: "no" in it outside its record. A record holds an account's own texts (a
// city "Brno", an e-mail "nora@example.org"), which never make a reply a refusal.
bool IsRefusal(std::string_view reply);

// The digits right after the last "$" that is not the reply's last character. Nothing when there
// is no such "$" or the digits are not a valid integer; no earlier "$" is tried.
std::optional<std::int32_t> ReplyNumber(std::string_view reply);

// The text from the first "$" (not the last character) up to the next "$", or to the end, read
// as an integer.
std::optional<std::int32_t> ReplyPoints(std::string_view reply);

// The fields of the one record after the first "$": field 1 is element 0. Nothing when the reply
// holds no "$" before its last character.
std::optional<std::vector<std::string>> SingleRecord(std::string_view reply, char separator = kFieldSeparator);

// Up to ten records: each "$" (not the last character) starts one, ending at the next "*".
std::vector<std::vector<std::string>> ListRecords(std::string_view reply, char separator = kFieldSeparator);

// Stores the fields of one record by their 1-based numbers. Fields the record lacks keep their
// defaults; an integer field that is not one marks the whole record failed. Texts are converted
// from Windows-1251 to UTF-8.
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

// --- Writing -------------------------------------------------------------------------------------

// A number reply: "$", the number, "*".
std::string NumberReply(std::int64_t number);
// A points reply: the number between two "$".
std::string PointsReply(std::int64_t points);

// One record with its fields at their 1-based numbers. Texts are Windows-1251; a separator inside a
// text field would split it, so it becomes "_".
class RecordWriter {
public:
    explicit RecordWriter(std::size_t fields, char separator = kFieldSeparator);
    void Text(std::size_t number, std::string_view text1251);
    void Letter(std::size_t number, char letter);
    void Integer(std::size_t number, std::int64_t value);
    void Rating(std::size_t number, double value);
    // "$", the fields, "$".
    std::string Single() const;
    // "$", the fields, "*".
    std::string ListRecord() const;

private:
    std::string Joined() const;
    std::vector<std::string> fields_;
    char separator_;
};

}  // namespace kavra::protocol::web
