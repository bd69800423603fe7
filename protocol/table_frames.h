#pragma once
// The frames of the online table connection, both ways: what a seat's copy sends to the table
// server and what the server sends to the seats. The game's connection, the table server, the
// command-line tool and a fuzz target share it.
//
// Every frame is 50 Windows-1251 bytes: its text filled up with "#", the last byte replaced by the
// sender's seat digit (the server's own frames keep the fill byte there). The one exception is the
// deal the server sends at a classic table, the LAN deal of 210 bytes (a sender that leaves off the
// flag letter sends 209).
//
// Fair tables (fair_messages.h): a copy that can play at one says so in its announce, "fair1" in
// bytes 45 to 49 (after the secret and its fill, where an older server reads nothing). The server of
// a fair table sends each seat its own four cards instead of the deck, the board as it closes each
// round, the hands in play at the showdown and every hand's result, each body in a frame of its own;
// it closes the rounds and settles the last seat itself ("h4" with the fill byte as its sender). A
// copy that did not say it can play there gets "xfair" and the connection closes. Frames carry no terminator, so a
// reader keeps what a read delivers and takes each frame by its length: a frame split over two reads is still
// recognised, and frames after a deal in the same read are not lost.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards.h"
#include "engine/fair_deal.h"
#include "protocol/fair_messages.h"
#include "protocol/lan_messages.h"
#include "protocol/seat_secret.h"

namespace kavra::protocol::table {

inline constexpr std::size_t kFrameLength = 50;
inline constexpr char kFill = '#';
inline constexpr std::size_t kChatTextWidth = 15;
inline constexpr std::size_t kResultFieldWidth = 7;

using lan::GameStep;
using Chips = std::array<std::int32_t, kSeats>;  // chips of online seats 1..4

// `text` filled with "#" to 50 bytes, longer text cut to 50; the last byte becomes the digit of
// `seat` when it is 1..4 and keeps the fill byte otherwise (the server's own frames).
std::string FilledFrame(std::string_view text, int seat);

// Frames a seat sends.
// "connect", the seat digit and the seat's secret from the take-seat reply (seat_secret.h); without
// a secret the frame of a game that has none. A copy that plays fair tables adds the fair mark.
std::string AnnounceFrame(int seat, std::string_view secret = {}, TableDeal plays = TableDeal::kClassic);
std::string ChatFrame(int seat, std::string_view text1251);  // text cut to 15 bytes
// The LAN game message in a frame; the LAN seat digit in it means nothing at an online table.
std::string GameFrame(int seat, GameStep step, int code, int lanSeat);
std::string NextHandFrame(int seat);
// A seat's own time-out; the server passes the same frame on, or sends it for a stalled seat.
std::string TimeOutFrame(int seat);
// "o" and the chips of online seats 1..4, each right-aligned in 7 columns.
std::string ResultFrame(int seat, const Chips& chips);
std::string LeaveSeatFrame(int seat);

// Frames the server sends.
std::string DealFrame(const Deck& deck);  // 210 bytes
std::string EndFrame();
std::string LeftFrame(int leavingSeat);  // "aleft" and the seat digit at byte 6
// A seat's frame passed on with the seat digit of its true sender.
std::string RelayedFrame(std::string_view raw, int sender);
// A fair table's frames (the server's own, fill byte last).
std::string FairHoleFrame(const HoleCards& cards);
std::string FairBoardFrame(const BoardCards& board);
std::string ShownHandsFrame(const HandsByPlayer& hands);
std::string HandResultFrame(const HandResult& result);
// The server settles the last seat left at a fair table.
std::string LastSeatFrame();
// A fair table refuses a copy that cannot play there.
std::string FairOnlyFrame();

struct Frame {
    enum class Kind : std::uint8_t {
        kAnnounce,    // "connect" and the seat digit
        kChat,        // "s" and the text up to the first "#"
        kGame,        // "h" with step 1..4, the action digit, "0", a seat digit
        kNextHand,    // "bnext": seat 1 asks for the next deal
        kTimeOut,     // "T": a seat's clock ran out
        kResult,      // "o" and four chip counts of 7 characters
        kLeaveSeat,   // "disA": the sender gives up the seat
        kDeal,        // "b" and a deck (from the server)
        kEnd,         // "e": the game ended normally (from the server)
        kLeft,        // "a": a player left the table (from the server)
        kFairHole,    // "f" and the own four cards (from a fair table's server)
        kFairBoard,   // "g" and the board after the round that closes
        kShownHands,  // "v" and the hands in play at the showdown
        kHandResult,  // "u": the chips and winners of the hand that ended
        kFairOnly,    // "xfair": the table deals fair and the copy did not say it can play there
        kUnknown,     // matches no rule
    };
    Kind kind = Kind::kUnknown;
    std::string raw;  // the bytes as taken, for relaying
    // The sender's seat digit in the last byte, 0 when it is not 1..4.
    int seat = 0;
    // The seat an announce claims (byte 8) or a leave notice names (byte 6), 0 when it is not 1..4.
    int namedSeat = 0;
    // The text an announce carries after its seat digit, up to the fill: the seat's secret, or
    // empty from a game that has none.
    std::string secret;
    // What the announcing copy can play: kFair with the fair mark.
    TableDeal plays = TableDeal::kClassic;
    // The fair table's bodies, when they are well formed.
    std::optional<HoleCards> hole;
    std::optional<BoardCards> board;
    std::optional<HandsByPlayer> shown;
    std::optional<HandResult> result;
    std::optional<Deck> deck;  // a deal whose cards are a real deck
    GameStep step = GameStep::kHandStart;
    int code = -1;               // the action digit, -1 when it is not a digit
    std::string text;            // chat text
    std::optional<Chips> chips;  // a result whose four fields are all numbers
    // Every field of its kind as the kind requires, and a sender seat where the kind has one. The
    // server acts only on such frames; a copy reads what it can from any frame of a known kind.
    bool wellFormed = false;
};

// One frame from its complete bytes.
Frame ParseFrame(std::string_view raw);

// Who sends the frames a reader cuts: a seat's frames are always 50 bytes; the server's may be a
// deal.
enum class FrameSource : std::uint8_t { kSeat, kServer };

// Cuts the bytes of successive reads into frames.
class FrameReader {
public:
    explicit FrameReader(FrameSource source) : source_(source) {}
    std::vector<Frame> Feed(std::string_view bytes);
    // Bytes held back for the next read: less than one frame from a seat, less than a deal from
    // the server.
    std::size_t pending() const { return pending_.size(); }
    void Clear() {
        pending_.clear();
        mayHoldFlag_ = false;
    }

private:
    FrameSource source_;
    std::string pending_;
    // A deal was taken without its flag letter at the end of a read: the letter may open the next.
    bool mayHoldFlag_ = false;
};

}  // namespace kavra::protocol::table
