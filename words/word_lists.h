#pragma once
// Keys of the words that form lists of the interface, in list order, so that a list is built by
// index (a setting's value, a category, a month) without spelling its words again.

#include <array>
#include <string_view>

namespace kavra::word_keys {

// Hand categories 1 (high card) to 9 (straight flush); a straight flush to the ace is kRoyalFlush.
inline constexpr std::array<std::string_view, 9> kHandCategories = {
    "High card", "Pair",       "Two Pair",       "Three of a Kind", "Straight",
    "Flush",     "Full-House", "Four of a Kind", "Straight-Flush",
};
inline constexpr std::string_view kRoyalFlush = "Royal-Flush";

// "is temporarily unavailable!" in the form that agrees with the noun before it.
inline constexpr std::string_view kUnavailableMasculine = "is temporarily unavailable!";
inline constexpr std::string_view kUnavailableFeminine = "is temporarily unavailable!#2";
inline constexpr std::string_view kUnavailableNeuter = "is temporarily unavailable!#3";
inline constexpr std::string_view kUnavailablePlural = "is temporarily unavailable!#4";

// Continents by digit 1..6 (index = digit - 1).
inline constexpr std::array<std::string_view, 6> kContinents = {
    "Europe", "Asia", "North America", "South America", "Oceania", "Africa",
};

// Window sizes by `WindowSize` 1..5 (index = size - 1).
inline constexpr std::array<std::string_view, 5> kWindowSizes = {
    "Small window", "Full screen", "Average window 1", "Average window 2", "Large window",
};

// Card face sets by `CardFace` 0..47.
inline constexpr std::array<std::string_view, 48> kCardFaces = {
    "Classical-1",
    "Medieval-1",
    "Modern",
    "Ancient Egypt",
    "Baronesse",
    "Celtic",
    "Corona",
    "Crown",
    "English Pattern",
    "Frankfurt",
    "Historical costumes",
    "Native Americans",
    "Old Garden Roses",
    "Parrots",
    "Royal",
    "Shakespeare",
    "Big Ben",
    "Four Reigns of English History",
    "Large Print London",
    "Classical-2",
    "Hearts",
    "Seasons",
    "Rhine Style",
    "Medieval-2",
    "Doods",
    "Playboy",
    "Epic",
    "USSR",
    "Plastic",
    "Skat - German suits",
    "Skat - Tournament suits",
    "Skat - French suits",
    "White palekh",
    "Diana",
    "Princely",
    "For solitaires",
    "Satin",
    "Slavic",
    "Maya",
    "Bast",
    "French#deck",
    "Spanish 1",
    "Spanish 2",
    "Spanish 3",
    "Spanish 4",
    "Chinese#deck",
    "Italian#deck",
    "Czech#deck",
};

// Card backs by `CardBack` 0..12.
inline constexpr std::array<std::string_view, 13> kCardBacks = {
    "Classical-1", "Medieval-1", "Medieval-2", "Carpet", "Cross", "Chess",        "Diamond",
    "Knightly",    "Animals",    "Flowers",    "Places", "Other", "Russian#deck",
};

// Background pictures by `Background` 1..10 (index = value - 1) and colours by
// `BackgroundVariant` 0..6.
inline constexpr std::array<std::string_view, 10> kBackgrounds = {
    "Sun", "Felt", "Gradient", "Cloth", "Carpet", "Tree", "Casino", "Pattern", "Silk", "Ornament",
};
inline constexpr std::array<std::string_view, 7> kBackgroundColours = {
    "Green", "Red", "Orang", "Yellow", "Light-Blue", "Dark Blue", "Violet",
};

// The auxiliary window design list of the options dialog, in its item order.
inline constexpr std::array<std::string_view, 4> kAuxWindowDesigns = {
    "Gray aristocratic",
    "Gray concise",
    "Gray with red ribbons",
    "Purple",
};

// Kinds of game in the history viewer by the tag letter L, N, A, T.
inline constexpr std::array<std::string_view, 4> kHistoryKinds = {"Local", "Net", "Account", "Tourney"};

// Calendar: month names in the form used after a day number (January = index 0), zodiac signs
// from Aries, years of the Eastern calendar from the Rat, and the anniversary suffix.
inline constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};
inline constexpr std::array<std::string_view, 12> kZodiacSigns = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces",
};
inline constexpr std::array<std::string_view, 12> kEasternYears = {
    "Year Of The Rat",    "Year Of The Ox",      "Year Of The Tiger", "Year Of The Rabbit",
    "Year Of The Dragon", "Year Of The Snake",   "Year Of The Horse", "Year Of The Goat",
    "Year Of The Monkey", "Year Of The Rooster", "Year Of The Dog",   "Year Of The Pig",
};
inline constexpr std::string_view kAnniversarySuffix = "-th anniversary";

// Holiday groups and the label shown in a holiday's hint; "ALL" and "RU-" have none.
struct HolidayGroupLabel {
    std::string_view group;
    std::string_view label;
};
inline constexpr std::array<HolidayGroupLabel, 8> kHolidayGroupLabels = {{
    {"ENG", "Holiday UK"},
    {"RUS", "Russian Festival"},
    {"DEU", "German holiday"},
    {"FRA", "French holiday"},
    {"ISP", "Spanish holiday"},
    {"USA", "Holiday United States"},
    {"PRA", "The Orthodox holiday"},
    {"KAT", "Catholic feast"},
}};

}  // namespace kavra::word_keys
