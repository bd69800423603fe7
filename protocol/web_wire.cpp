/*
 * Carries out the field descriptions. A Name is a list of parts: consecutive literals merge, and
 * each number or letter part points into the request being encoded or decoded. FieldWriter turns
 * each described field into name and value text in call order. For each described field,
 * RequestReader claims the first unused body field whose name matches, binds the numbers and
 * letters it carries and, when values are read, decodes the value. Claimed fields and bound
 * members persist across calls, so one reader walks one description once, in order, before
 * Complete is asked.
 */
#include "protocol/web_wire.h"

#include <algorithm>

#include "protocol/web_fields.h"
#include "protocol/web_numbers.h"
#include "records/codec1251.h"

namespace kavra::protocol::web {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Contains(const std::vector<const void*>& bound, const void* member) {
    return std::find(bound.begin(), bound.end(), member) != bound.end();
}

// Numbers in names are small (seats, tables, game numbers): a longer run is no name of ours.
constexpr std::size_t kLongestNameNumber = 6;

}  // namespace

Name& Name::Then(std::string_view literal) {
    // A literal right after another literal is appended to it, so matching compares them as one
    // piece; after a number or letter a new literal part starts.
    if (!parts_.empty() && !parts_.back().number && !parts_.back().letter) parts_.back().literal += literal;
    else parts_.push_back({std::string(literal)});
    return *this;
}

Name& Name::Number(int& number) {
    parts_.push_back({{}, &number, nullptr});
    return *this;
}

Name& Name::Letter(char& letter) {
    parts_.push_back({{}, nullptr, &letter});
    return *this;
}

Name& Name::Keyed() {
    keyed_ = true;
    return *this;
}

Name& Name::Or(std::string_view alias) {
    alias_ = alias;
    return *this;
}

std::string Name::Text() const {
    std::string text;
    for (const Part& part : parts_) {
        if (part.number) text += std::to_string(*part.number);
        else if (part.letter) text += *part.letter;
        else text += part.literal;
    }
    return text;
}

bool Name::Match(std::string_view text, std::vector<const void*>& bound) const {
    // The alias matches only the whole text and binds nothing.
    if (!alias_.empty() && text == alias_) return true;
    // Works on a copy so that a failed match leaves the caller's list unchanged.
    std::vector<const void*> binding = bound;
    if (!MatchParts(text, binding)) return false;
    bound = std::move(binding);
    return true;
}

// Binds into `bound` and the request's members as it goes; the caller keeps the binding only when
// the whole name matched. A member bound by an earlier name keeps its value: it must agree.
bool Name::MatchParts(std::string_view text, std::vector<const void*>& bound) const {
    std::size_t at = 0;
    struct Pending {
        int* number;
        char* letter;
        std::string_view text;
    };
    // Values reach the members only after the whole text has matched, so a mismatch part-way
    // leaves every member as it was.
    std::vector<Pending> pending;
    for (const Part& part : parts_) {
        if (!part.number && !part.letter) {
            if (text.substr(at, part.literal.size()) != part.literal) return false;
            at += part.literal.size();
            continue;
        }
        const void* member = part.number ? static_cast<const void*>(part.number) : part.letter;
        // A member bound by an earlier name must show its current value here: with seat 4 bound,
        // only "4" is accepted at this point.
        if (Contains(bound, member)) {
            const std::string known = part.number ? std::to_string(*part.number) : std::string(1, *part.letter);
            if (text.substr(at, known.size()) != known) return false;
            at += known.size();
            continue;
        }
        std::size_t end = at;
        if (part.letter) {
            if (end >= text.size() || !IsLetter(text[end])) return false;
            ++end;
        } else {
            while (end < text.size() && IsDigit(text[end]) && end - at < kLongestNameNumber) ++end;
            if (end == at) return false;
        }
        pending.push_back({part.number, part.letter, text.substr(at, end - at)});
        bound.push_back(member);
        at = end;
    }
    // Text left over after the last part means a different, longer name.
    if (at != text.size()) return false;
    for (const Pending& p : pending) {
        if (p.letter) *p.letter = p.text[0];
        else *p.number = *ParseInteger(p.text);
    }
    return true;
}

// --- FieldWriter ---------------------------------------------------------------------------------

void FieldWriter::Add(const Name& name, std::string value) {
    // Keyed names get the game key written in front; Text never includes it.
    std::string text = name.keyed() ? std::string(field::kGameKey) : std::string();
    fields_.push_back({text + name.Text(), std::move(value)});
}

void FieldWriter::Text(const Name& name, std::string& value, Presence presence) {
    // A WhenSet field with an empty or zero value is left out of the body; the other presences
    // always write the field.
    if (presence == Presence::WhenSet && value.empty()) return;
    Add(name, value);
}

void FieldWriter::Letter(const Name& name, char& value, Presence presence) {
    if (presence == Presence::WhenSet && value == '\0') return;
    Add(name, value == '\0' ? std::string() : std::string(1, value));
}

void FieldWriter::Integer(const Name& name, int& value, Presence presence) {
    if (presence == Presence::WhenSet && value == 0) return;
    Add(name, std::to_string(value));
}

void FieldWriter::Decimal(const Name& name, double& value, Presence presence) {
    if (presence == Presence::WhenSet && value == 0) return;
    Add(name, FormatDecimal(value));
}

void FieldWriter::Fixed(const Name& name, std::string_view value) { Add(name, std::string(value)); }

// --- RequestReader -------------------------------------------------------------------------------

RequestReader::RequestReader(const std::vector<RawField>& fields, bool readValues, TextCoding coding)
    : fields_(fields), readValues_(readValues), coding_(coding), used_(fields.size(), false) {}

const RawField* RequestReader::Find(const Name& name, Presence presence) {
    // Each body field can be claimed only once, so a description that names the same field twice
    // needs it twice in the body. The first unused field with the same keyed flag and a matching
    // name wins.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (used_[i] || fields_[i].keyed != name.keyed() || !name.Match(fields_[i].name, bound_)) continue;
        used_[i] = true;
        return &fields_[i];
    }
    // Only a missing Always field fails the reading; MayLack and WhenSet fields may be absent.
    if (presence == Presence::Always) ok_ = false;
    return nullptr;
}

void RequestReader::Text(const Name& name, std::string& value, Presence presence) {
    const RawField* field = Find(name, presence);
    // Classifying stops here, once the name has been found and its numbers and letters bound.
    if (!readValues_) return;
    // A field that may be missing reads as empty then, not as the record's "#".
    if (!field) value.clear();
    else value = coding_ == TextCoding::Utf8 ? Cp1251ToUtf8(field->value) : field->value;
}

void RequestReader::Letter(const Name& name, char& value, Presence presence) {
    const RawField* field = Find(name, presence);
    if (!readValues_) return;
    // An empty or missing value gives no letter; a value of two or more characters fails the
    // reading.
    if (!field || field->value.empty()) value = '\0';
    else if (field->value.size() == 1) value = field->value[0];
    else ok_ = false;
}

void RequestReader::Integer(const Name& name, int& value, Presence presence) {
    const RawField* field = Find(name, presence);
    if (!readValues_) return;
    // An empty value reads as 0 only when the field may be missing; under Always it goes to
    // ParseInteger like any other value.
    if (!field || (field->value.empty() && presence != Presence::Always)) {
        value = 0;
        return;
    }
    if (const auto number = ParseInteger(field->value)) value = *number;
    else ok_ = false;
}

void RequestReader::Decimal(const Name& name, double& value, Presence presence) {
    const RawField* field = Find(name, presence);
    if (!readValues_) return;
    if (!field || field->value.empty()) {
        value = 0;
        return;
    }
    if (const auto number = ParseDecimal(field->value)) value = *number;
    else ok_ = false;
}

// Only the name is checked; the value in the body is not compared with the expected one.
void RequestReader::Fixed(const Name& name, std::string_view) { Find(name, Presence::Always); }

bool RequestReader::Complete() const {
    // A body field that no description claimed makes the body another request, even when every
    // described field was found.
    return ok_ && std::all_of(used_.begin(), used_.end(), [](bool used) { return used; });
}

// --- Bodies --------------------------------------------------------------------------------------

std::string FormBody(const Fields& fields) {
    // Each pair is name=value with both sides percent-encoded, and pairs are joined by "&"; no
    // fields give an empty body.
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += PercentEncode(name);
        body += '=';
        body += PercentEncode(value);
    }
    return body;
}

ParsedBody WithoutClosingStar(ParsedBody body) {
    // Only one "*" is removed, and only from the last value; the body arrives by value, so the
    // caller's copy keeps its star.
    if (!body.fields.empty() && body.fields.back().value.ends_with('*')) body.fields.back().value.pop_back();
    return body;
}

}  // namespace kavra::protocol::web
