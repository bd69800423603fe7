#pragma once
// How a web request is described once (web_requests.h) and read both ways: the game encodes a
// request from its description, the services classify a body by it and decode it back into the
// same request. A description names its service, its body form, its fields in wire order and its
// reply reader; the fields are listed by a `Wire` function that the encoder, the classifier and the
// decoder all walk:
//
//   template <class W, class R> static void Wire(W& w, R& r) {
//       w.Text(Name(field::kNick), r.nick);
//       w.Fixed(Name(field::kReadPoints), kMarker);
//   }
//
// A field name may carry numbers or a letter taken from the request ("client4on2", "top10s95"); the
// classifier binds them from the body, and later names that use the same member must agree.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/web_body.h"

namespace kavra::protocol::web {

enum class Service { Account, World, Statistics, Tournament };

struct RequestInfo {
    Service service;
    std::string_view name;  // as kavra-tool and the logs say it: "read points"
    BodyForm form;
    bool shortTimeout = false;    // the reply must come within the short read limit
    bool closedWithStar = false;  // a "*" follows the last value (world result)
};

// Whether a field is always sent, and what its absence means to the services.
enum class Presence {
    Always,   // sent by every copy of the game; a body without it is another request
    MayLack,  // always sent, but the services take a body without it (or with an empty number) too
    WhenSet,  // sent only when it has a value (ours, at the end): older services ignore it
};

// The value of the fields that name a request ("label0=0").
inline constexpr std::string_view kMarker = "0";

// A field name: literal pieces, numbers and letters of the request, the game key in front.
class Name {
public:
    Name(std::string_view literal) { Then(literal); }  // NOLINT: a plain name reads as its text
    Name& Then(std::string_view literal);
    Name& Number(int& number);
    Name& Letter(char& letter);
    // The game key is written directly before this name ("egfmsschkon").
    Name& Keyed();
    // Another spelling the services take for the whole name (an older copy's).
    Name& Or(std::string_view alias);

    bool keyed() const { return keyed_; }
    // Sets the numbers and letters the name carries, from `number()` and `letter()` (tests and fuzz
    // targets make requests so).
    template <class Numbers, class Letters>
    void Fill(Numbers number, Letters letter) const {
        for (const Part& part : parts_) {
            if (part.number) *part.number = number();
            if (part.letter) *part.letter = letter();
        }
    }
    // The name as sent, without the game key.
    std::string Text() const;
    // Whether `text` (the game key stripped) is this name. Numbers and letters not bound yet are
    // bound from it and added to `bound`; bound ones must agree. Nothing is bound on a mismatch.
    bool Match(std::string_view text, std::vector<const void*>& bound) const;

private:
    struct Part {
        std::string literal;
        int* number = nullptr;
        char* letter = nullptr;
    };
    bool MatchParts(std::string_view text, std::vector<const void*>& bound) const;
    std::vector<Part> parts_;
    std::string alias_;
    bool keyed_ = false;
};

// --- Encoding (the game) -------------------------------------------------------------------------

class FieldWriter {
public:
    void Text(const Name& name, std::string& value, Presence presence = Presence::Always);
    void Letter(const Name& name, char& value, Presence presence = Presence::Always);
    void Integer(const Name& name, int& value, Presence presence = Presence::Always);
    void Decimal(const Name& name, double& value, Presence presence = Presence::Always);
    void Fixed(const Name& name, std::string_view value);
    Fields& fields() { return fields_; }

private:
    void Add(const Name& name, std::string value);
    Fields fields_;
};

// --- Classifying and decoding (the services) -----------------------------------------------------

// How decoded texts come out: as the services keep them (Windows-1251), or as the game holds them.
enum class TextCoding { Cp1251, Utf8 };

class RequestReader {
public:
    // `readValues` false: names only (classifying); else the fields of a decoded request, whose
    // values are read too.
    RequestReader(const std::vector<RawField>& fields, bool readValues, TextCoding coding);

    void Text(const Name& name, std::string& value, Presence presence = Presence::Always);
    void Letter(const Name& name, char& value, Presence presence = Presence::Always);
    void Integer(const Name& name, int& value, Presence presence = Presence::Always);
    void Decimal(const Name& name, double& value, Presence presence = Presence::Always);
    void Fixed(const Name& name, std::string_view value);

    // Every field was one of the description's, every field it must have was there, and every value
    // read.
    bool Complete() const;

private:
    // The body field `name` stands for, or nothing (which fails the reading unless the field may be
    // absent).
    const RawField* Find(const Name& name, Presence presence);

    const std::vector<RawField>& fields_;
    bool readValues_;
    TextCoding coding_;
    std::vector<bool> used_;
    std::vector<const void*> bound_;
    bool ok_ = true;
};

// --- The three uses of a description -------------------------------------------------------------

// The request's fields in wire order, values UTF-8; a closing "*" is on the last value.
template <class R>
Fields EncodeFields(R request) {
    FieldWriter writer;
    R::Wire(writer, request);
    if (R::kInfo.closedWithStar && !writer.fields().empty()) writer.fields().back().second += '*';
    return std::move(writer.fields());
}

// The body as the game sends it: a text body, or the form list's entries percent-encoded.
std::string FormBody(const Fields& fields);
template <class R>
std::string EncodeBody(const R& request) {
    const Fields fields = EncodeFields(request);
    return R::kInfo.form == BodyForm::Text ? TextBody(fields) : FormBody(fields);
}

// Whether a split body is this request, by its field names alone.
template <class R>
bool Matches(const ParsedBody& body) {
    R scratch{};
    RequestReader reader(body.fields, false, TextCoding::Cp1251);
    R::Wire(reader, scratch);
    return reader.Complete();
}

// The body's fields with a closing "*" taken off the last value, when the request closes so.
ParsedBody WithoutClosingStar(ParsedBody body);

// The request a split body holds, its values decoded by the request's body form; nothing when the
// body is not this request or a value cannot be read.
template <class R>
std::optional<R> Decode(const ParsedBody& body, TextCoding coding = TextCoding::Cp1251) {
    const ParsedBody closed = R::kInfo.closedWithStar ? WithoutClosingStar(body) : body;
    const auto values = Request::Decode(closed, R::kInfo.form);
    if (!values) return std::nullopt;
    R request{};
    RequestReader reader(values->fields(), true, coding);
    R::Wire(reader, request);
    if (!reader.Complete()) return std::nullopt;
    return request;
}

}  // namespace kavra::protocol::web
