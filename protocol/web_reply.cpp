/*
 * Reading finds the '$' and '*' marks in a reply and turns what lies between them into tokens,
 * integers or field vectors. SplitFields cuts a record into strings, and FieldReader then copies
 * them by 1-based number into the caller's variables. Writing runs the other way: RecordWriter
 * keeps one string per field, Joined puts the separator between them, and Single or ListRecord add
 * the frame that SingleRecord or ListRecords look for. The only state kept between calls is a
 * FieldReader's ok_ flag, and only Integer clears it.
 */
#include "protocol/web_reply.h"

#include "protocol/web_numbers.h"
#include "records/codec1251.h"

namespace kavra::protocol::web {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first "$" if it is not the last character.
std::optional<std::size_t> FirstRecordMark(std::string_view reply) {
    const std::size_t at = reply.find(kRecordMark);
    // A '$' as the final byte opens no record, so "ok$" has none.
    if (at == std::string_view::npos || at + 1 >= reply.size()) return std::nullopt;
    return at;
}

// Always yields at least one field: an empty record gives one empty string, and adjacent
// separators give empty fields, so "a  b" splits into "a", "", "b".
std::vector<std::string> SplitFields(std::string_view record, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = record.find(separator, start);
        if (at == std::string_view::npos) {
            fields.emplace_back(record.substr(start));
            return fields;
        }
        fields.emplace_back(record.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

bool HasToken(std::string_view reply, std::string_view token) {
    return !token.empty() && reply.find(token) != std::string_view::npos;
}

TokenOutcome CheckTokens(std::string_view reply, std::string_view first, std::string_view second) {
    if (HasToken(reply, second)) return TokenOutcome::Second;
    if (HasToken(reply, first)) return TokenOutcome::First;
    return TokenOutcome::Neither;
}

bool IsRefusal(std::string_view reply) {
    const auto at = FirstRecordMark(reply);
    if (!at) return HasToken(reply, kRefusedToken);
    const std::string_view rest = reply.substr(*at + 1);
    // The record ends at the next '$'. Only the text before the first '$' and the text after the
    // closing one are searched, so "$Brno no$" is no refusal while "no$x$" is; with no closing
    // '$', only the prefix counts.
    const std::size_t end = rest.find(kRecordMark);
    const std::string_view after = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return HasToken(reply.substr(0, *at), kRefusedToken) || HasToken(after, kRefusedToken);
}

std::optional<std::int32_t> ReplyNumber(std::string_view reply) {
    if (reply.size() < 2) return std::nullopt;
    // Searching back from the second-to-last byte skips a trailing '$': in "$3$45*" it finds the
    // '$' at index 2 and reads "45", stopping at the first non-digit.
    const std::size_t at = reply.rfind(kRecordMark, reply.size() - 2);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t end = at + 1;
    while (end < reply.size() && IsDigit(reply[end])) ++end;
    return ParseInteger(reply.substr(at + 1, end - at - 1));
}

std::optional<std::int32_t> ReplyPoints(std::string_view reply) {
    const auto at = FirstRecordMark(reply);
    if (!at) return std::nullopt;
    const std::string_view rest = reply.substr(*at + 1);
    // For "$250$" this reads "250"; with no second '$', everything after the first one goes to
    // ParseInteger.
    return ParseInteger(rest.substr(0, rest.find(kRecordMark)));
}

std::optional<std::vector<std::string>> SingleRecord(std::string_view reply, char separator) {
    const auto at = FirstRecordMark(reply);
    if (!at) return std::nullopt;
    const std::string_view rest = reply.substr(*at + 1);
    return SplitFields(rest.substr(0, rest.find(kRecordMark)), separator);
}

std::vector<std::vector<std::string>> ListRecords(std::string_view reply, char separator) {
    std::vector<std::vector<std::string>> records;
    // Each '$' that is not the last byte starts a record ending at the next '*', and the search
    // resumes one byte after that '$'. "$a b*$c*" gives {"a","b"} and {"c"}.
    for (std::size_t at = reply.find(kRecordMark);
         at != std::string_view::npos && at + 1 < reply.size() && records.size() < kMaxListRecords;
         at = reply.find(kRecordMark, at + 1)) {
        const std::string_view rest = reply.substr(at + 1);
        records.push_back(SplitFields(rest.substr(0, rest.find(kListRecordEnd)), separator));
    }
    return records;
}

const std::string* FieldReader::Field(std::size_t number) const {
    // A null result makes every reader leave its output unchanged. fields_ refers to the
    // constructor's vector, which must outlive the reader.
    if (number == 0 || number > fields_.size()) return nullptr;
    return &fields_[number - 1];
}

void FieldReader::Text(std::size_t number, std::string& out) const {
    if (const std::string* field = Field(number)) out = Cp1251ToUtf8(*field);
}

void FieldReader::Letter(std::size_t number, char& out) const {
    const std::string* field = Field(number);
    // An empty field also leaves the letter unchanged.
    if (field && !field->empty()) out = (*field)[0];
}

void FieldReader::Integer(std::size_t number, int& out) {
    const std::string* field = Field(number);
    if (!field) return;
    // A lacking field is no failure; only a present field that ParseInteger rejects clears ok_.
    if (const auto value = ParseInteger(*field)) out = *value;
    else ok_ = false;
}

void FieldReader::Rating(std::size_t number, double& out) const {
    if (const std::string* field = Field(number)) out = ParseRating(*field);
}

// 42 gives "$42*", which ReplyNumber reads back as 42.
std::string NumberReply(std::int64_t number) { return kRecordMark + std::to_string(number) + kListRecordEnd; }

std::string PointsReply(std::int64_t points) { return kRecordMark + std::to_string(points) + kRecordMark; }

// Fields never set are written as empty text.
RecordWriter::RecordWriter(std::size_t fields, char separator) : fields_(fields), separator_(separator) {}

void RecordWriter::Text(std::size_t number, std::string_view text1251) {
    if (number == 0 || number > fields_.size()) return;
    std::string field(text1251);
    // With '~' as separator, "a~b" is stored as "a_b", so it splits back as one field.
    for (char& c : field)
        if (c == separator_) c = '_';
    fields_[number - 1] = std::move(field);
}

void RecordWriter::Letter(std::size_t number, char letter) { Text(number, std::string_view(&letter, 1)); }

void RecordWriter::Integer(std::size_t number, std::int64_t value) { Text(number, std::to_string(value)); }

void RecordWriter::Rating(std::size_t number, double value) { Text(number, FormatDecimal(value)); }

std::string RecordWriter::Joined() const {
    std::string out;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Three fields with only field 2 set to "x" join as " x ", which SplitFields reads back as
        // "", "x", "".
        if (i > 0) out += separator_;
        out += fields_[i];
    }
    return out;
}

std::string RecordWriter::Single() const { return kRecordMark + Joined() + kRecordMark; }

std::string RecordWriter::ListRecord() const { return kRecordMark + Joined() + kListRecordEnd; }

}  // namespace kavra::protocol::web
