#pragma once
// The names of the fields in web requests, spelled once for the game that sends them and the
// services that read them. Some names carry a number: a seat, a game number or a criterion letter.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kavra::protocol::web {

// Game numbers as each service knows them.
inline constexpr int kGameNumber = 95;                    // online tournament
inline constexpr int kWorldCategory = kGameNumber + 720;  // world top ten, statistics
inline constexpr int kWorldCategoryAndroid = kWorldCategory + 100;
inline constexpr int kWorldCategoryAccount = kWorldCategory + 300;
inline constexpr int kChatCategory = 100;
// The guest book: a board like the chat's, of comments on the game.
inline constexpr int kGuestBookCategory = 101;

// The version sent with every world result.
inline constexpr std::string_view kVersionText = "5.7f";

// The criterion of the tournament's top ten and place requests, by its letter.
enum class OnlineCriterion : char { Score = 's', Rating = 'r', Games = 'k' };

namespace field {

// --- Account service -----------------------------------------------------------------------------
// The account service knows the game by this key, written directly before the first game field
// ("egfmsschkon=0").
inline constexpr std::string_view kGameKey = "egfmssch";

inline constexpr std::string_view kNick = "nick";
inline constexpr std::string_view kPassword = "pw";
inline constexpr std::string_view kCity = "city";
inline constexpr std::string_view kCountry1 = "country1";
inline constexpr std::string_view kCountry2 = "country2";
inline constexpr std::string_view kSex = "sex";
inline constexpr std::string_view kEMail = "email";
inline constexpr std::string_view kDateR = "dater";
inline constexpr std::string_view kR01 = "R01";
inline constexpr std::string_view kR02 = "R02";
inline constexpr std::string_view kR03 = "R03";
inline constexpr std::string_view kR04 = "R04";  // the account's points; also the amount of an add
inline constexpr std::string_view kR05 = "R05";
inline constexpr std::string_view kR06 = "R06";

// The fields that name a request of the account service; their value is "0".
inline constexpr std::string_view kReadAccount = "label0";
inline constexpr std::string_view kAccountCount = "label1";
inline constexpr std::string_view kReadPoints = "labelzuzread";
inline constexpr std::string_view kAddPoints = "labelzuzsave";
inline constexpr std::string_view kReadProfile = "labelinforead";
inline constexpr std::string_view kSaveProfile = "labelinfosave";

// A transfer: the add-points request with the payer's nick and password as two extra fields at the
// end. Our service then moves the points from the payer to the nick in one step and refuses an add
// without them; a service that does not know the fields ignores them.
inline constexpr std::string_view kPayer = "from";
inline constexpr std::string_view kPayerPassword = "frompw";

// The game record.
inline constexpr std::string_view kGames = "kon";
inline constexpr std::string_view kBest = "best";
inline constexpr std::string_view kRating = "rating";
inline constexpr std::string_view kSessions = "ses";
inline constexpr std::string_view kCycleGames = "konl";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kR1 = "R1";
inline constexpr std::string_view kR2 = "R2";

// The profile's fields, in the order of the save request and of the read reply. "namei" is the
// service's own name for the first name field; our service also takes "name1".
inline constexpr std::size_t kProfileFields = 14;
inline constexpr std::array<std::string_view, kProfileFields> kProfile{
    "namei", "name2", "about",    "telephone", "emailo",  "website",    "skype",
    "ok",    "vk",    "telegram", "facebook",  "twitter", "instagramm", "youtube"};
inline constexpr std::string_view kProfileFirstNameAlias = "name1";

// --- World top ten -------------------------------------------------------------------------------
inline constexpr std::string_view kCategory = "gid";
inline constexpr std::string_view kTableSize = "rgid";
inline constexpr std::string_view kCountry = "country";
inline constexpr std::string_view kR7 = "R7";  // the sex letter
inline constexpr std::string_view kR8 = "R8";  // the version text
inline constexpr std::string_view kR9 = "R9";
inline constexpr std::string_view kR10 = "R10";
// A world result ends with "*" after its last value.
inline constexpr char kWorldResultEnd = '*';

// --- Online tournament ---------------------------------------------------------------------------
inline constexpr std::string_view kReadTables = "readtable410";
inline constexpr std::string_view kTable = "num";
inline constexpr std::string_view kTake = "can";  // 1 takes the seat, 0 leaves it
// Take or leave a seat: "client", the seats at the table, "on", the seat number.
inline constexpr std::string_view kTakeSeatWord = "client";
inline constexpr std::string_view kTakeSeatOnWord = "on";
// The seat holder's fields, each followed by the seat number.
inline constexpr std::string_view kSeatScore = "score";
inline constexpr std::string_view kSeatGames = "kon";
inline constexpr std::string_view kSeatRating = "rating";
inline constexpr std::string_view kSeatAddress = "ip";
// The account's password, as one more field at the end of a take or leave: our service takes or
// frees a seat only for the account's own password, and answers a take with the seat's secret
// (seat_secret.h); a service that does not know the field ignores it.
inline constexpr std::string_view kSeatPassword = "pw";
inline constexpr std::string_view kReadSeatWord = "readclient";  // and the seat number
inline constexpr std::string_view kServerState = "serverinforead";
inline constexpr std::string_view kOnlineRatingWord = "readrating";  // and the game number
inline constexpr std::string_view kTopTenWord = "top10";             // criterion letter, game number
inline constexpr std::string_view kPlaceWord = "place";              // criterion letter, game number
// The top ten asks with this nick.
inline constexpr std::string_view kTopTenNick = "z";

// --- Statistics ----------------------------------------------------------------------------------
inline constexpr std::string_view kStat1 = "stat1";
inline constexpr std::string_view kStat2 = "stat2";
inline constexpr std::string_view kStat3 = "stat3";
inline constexpr std::string_view kStat4 = "stat4";  // the voter's nick
inline constexpr std::size_t kReportCounters = 12;
inline constexpr std::string_view kReportCounterWord = "R";
// "R1" to "R12" of the game report.
std::string ReportCounter(std::size_t index);  // index 0..11

// A field name followed by a number ("nick2", "readclient3").
std::string Numbered(std::string_view name, int number);
// "client4on2": take or leave seat 2 at a table of four.
std::string TakeSeat(int seatsAtTable, int seat);
// "top10s95", "places95": the criterion letter and the game number after the request's word.
std::string ByCriterion(std::string_view word, OnlineCriterion criterion, int game);
// The value field of a place request: "score1", "rating1" or "kon1".
std::string PlaceValue(OnlineCriterion criterion);

}  // namespace field

}  // namespace kavra::protocol::web
