/*
 * Turns the generated raw word array into a table of owned strings that lasts for the whole run,
 * and answers every lookup of the words interface from it. TheTable builds the table on first use.
 * Find goes through a hash index from key to entry position. Slot picks the column. Words::Lookup
 * adds the switch between the two rows of a two-row entry and records keys the table lacks. The
 * free functions read per-language codes from kLanguages, which is ordered by language index.
 */
#include "words/words.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "words/words_data.h"

namespace kavra {
namespace {

// The constructor copies raw texts column by column into arrays sized by this file's count, so
// both counts must agree.
static_assert(words_data::kLanguageCount == kLanguageCount);

struct Entry {
    std::string key;
    std::array<std::string, kLanguageCount> texts;
    bool fixedRussian = false;
    int otherRow = -1;
    bool secondRow = false;
};

// The compiled-in table as strings, built once; callers get references that live for the whole run.
class Table {
public:
    // Keeps the generated order, so an entry's position equals its raw index and the otherRow
    // values still point at the right entries.
    Table() {
        entries_.reserve(words_data::kWordCount);
        for (std::size_t i = 0; i < words_data::kWordCount; ++i) {
            const words_data::RawWord& raw = words_data::kWords[i];
            Entry entry;
            entry.key = std::string(raw.key);
            for (int language = 0; language < kLanguageCount; ++language) {
                entry.texts[language] = std::string(raw.texts[language]);
            }
            entry.fixedRussian = raw.fixedRussian;
            entry.otherRow = raw.otherRow;
            entry.secondRow = raw.secondRow;
            entries_.push_back(std::move(entry));
        }
        // The views point into entries_, which no longer changes.
        for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].key, i);
    }

    // Null when the key is absent. The pointer stays valid for the run because entries_ never
    // changes after construction.
    const Entry* Find(std::string_view key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second];
    }
    const Entry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

const Table& TheTable() {
    // A function-local static, so the table is built once, on the first lookup.
    static const Table table;
    return table;
}

// For the constant keys of this file; the tests prove they are in the table.
const Entry& MustFind(std::string_view key) {
    // A shared entry whose texts are all empty, returned for an absent key so the caller still
    // gets a reference.
    static const Entry kNothing;
    const Entry* entry = TheTable().Find(key);
    return entry != nullptr ? *entry : kNothing;
}

const std::string& Slot(const Entry& entry, int language) {
    // Example: with language 15 a normal word reads column 0 (English), while a fixed-Russian word
    // reads column 1 whatever the language.
    return entry.texts[entry.fixedRussian ? kRussian : EffectiveLanguage(language)];
}

struct LanguageCodes {
    std::string_view key;
    std::string_view image;
    std::string_view voice;
    LanguageFlag flag;
};

// Indexed by LanguageIndex. Japanese and Korean take the English image code but have their own
// voice codes.
constexpr std::array<LanguageCodes, kLanguageCount> kLanguages = {{
    {"English", "Eng", "Eng", {FlagList::kEuropean, 48}},
    {"Russian", "Rus", "Rus", {FlagList::kEuropean, 1}},
    {"German", "Deu", "Deu", {FlagList::kEuropean, 16}},
    {"French", "Fra", "Fra", {FlagList::kEuropean, 15}},
    {"Spanish", "Spa", "Spa", {FlagList::kEuropean, 43}},
    {"Chinese", "Chi", "Chi", {FlagList::kAsian, 10}},
    {"Italian", "Ita", "Ita", {FlagList::kEuropean, 24}},
    {"Czech", "Cze", "Cze", {FlagList::kEuropean, 10}},
    {"Japanese", "Eng", "Jap", {FlagList::kAsian, 20}},
    {"Korean", "Eng", "Kor", {FlagList::kAsian, 40}},
}};

const LanguageCodes& CodesOf(int language) { return kLanguages[EffectiveLanguage(language)]; }

}  // namespace

int EffectiveLanguage(int index) { return index >= 0 && index < kLanguageCount ? index : kEnglish; }

// An absent key is stored in missing_ and that stored copy is returned. A later request for the
// same key finds the existing copy, and set nodes never move, so earlier references stay valid.
const std::string& Words::Lookup(int language, std::string_view key, int row) const {
    const Entry* entry = TheTable().Find(key);
    if (entry == nullptr) return *missing_.emplace(key).first;
    // Example: Word(kClubHeadingRow2Key, 1) finds the row-2 entry; wantSecond is false while
    // secondRow is true, so the lookup moves to its row-1 entry. With kOwnRow no switch happens.
    if (entry->otherRow >= 0 && row != kOwnRow) {
        const bool wantSecond = row == 2;
        if (wantSecond != entry->secondRow) entry = &TheTable().At(entry->otherRow);
    }
    return Slot(*entry, language);
}

const std::string& Words::Word(std::string_view key) const { return Lookup(language_, key, kOwnRow); }

// Any row other than 2 becomes 1, so this overload never passes kOwnRow and always picks a
// definite row of a two-row entry.
const std::string& Words::Word(std::string_view key, int row) const { return Lookup(language_, key, row == 2 ? 2 : 1); }

const std::string& Words::WordIn(int language, std::string_view key) const { return Lookup(language, key, kOwnRow); }

bool Words::HasWord(std::string_view key) { return TheTable().Find(key) != nullptr; }

const std::string& Words::LanguageName(int language) const { return Word(CodesOf(language).key); }

std::string_view LanguageKey(int language) { return CodesOf(language).key; }

const std::string& NativeLanguageName(int language) {
    const int effective = EffectiveLanguage(language);
    return Slot(MustFind(CodesOf(effective).key), effective);
}

std::string_view ImageLanguageCode(int language) { return CodesOf(language).image; }

std::string_view VoiceLanguageCode(int language) { return CodesOf(language).voice; }

std::string LanguagePicture(std::string_view prefix, int language) {
    return std::string(prefix).append(ImageLanguageCode(language));
}

std::string VoiceName(std::string_view cardImageName, int language) {
    return std::string(cardImageName).append("Voice").append(VoiceLanguageCode(language));
}

std::string OptionsFlagPicture(int language) {
    // The two languages without lettered pictures still have flag pictures of their own.
    switch (EffectiveLanguage(language)) {
        case kJapanese:
            return "FlagOJap";
        case kKorean:
            return "FlagOKor";
        default:
            return LanguagePicture("FlagO", language);
    }
}

LanguageFlag LanguageFlagOf(int language) { return CodesOf(language).flag; }

std::string LanguageFlagCountryCode(int language) {
    const LanguageFlag flag = LanguageFlagOf(language);
    std::string number = std::to_string(flag.entry);
    // Pads the entry number with leading zeros to three digits: entry 48 of list 1 gives "1-048",
    // and entry 1 gives "1-001".
    number.insert(0, 3 - number.size(), '0');
    return std::to_string(static_cast<int>(flag.list)) + "-" + number;
}

// Reads the fixed keys through MustFind, so an absent key yields an empty string rather than the
// key itself.
const std::string& ProductName(int language) { return Slot(MustFind(kProductNameKey), language); }

const std::string& ReleaseDateLine(int language) { return Slot(MustFind(kReleaseDateKey), language); }

}  // namespace kavra
