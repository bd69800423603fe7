#pragma once
// The frames of the online table connection: what this copy sends to the table server and what it
// receives. Plain C++, no Qt, so the connection, the command-line tool, a test server and a fuzz
// target share it.
//
// Every frame is 50 Windows-1251 bytes, except the deal, which is the LAN deal: "b", 104 bytes of
// card codes, 104 of ranks and, from a sender that adds it, one flag letter (209 or 210 bytes). The
// frames carry no terminator, so the reader keeps what a read delivers and takes each frame by its
// length: a frame split over two reads is still recognised, and frames after a deal in the same read
// are not lost.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards.h"
#include "net/lan/lan_wire.h"

namespace kavra::online {

inline constexpr std::size_t kFrameLength = 50;
inline constexpr std::size_t kDealLength = 209;         // without the flag letter
inline constexpr std::size_t kDealFlaggedLength = 210;  // with it
inline constexpr std::size_t kChatTextWidth = 15;
inline constexpr std::size_t kResultFieldWidth = 7;
inline constexpr char kFill = '#';
inline constexpr int kOnlineSeats = 4;

using lan::GameStep;
using Chips4 = std::array<int, kOnlineSeats>;  // chips of online seats 1..4

// `text` filled with '#' to 50 bytes, the last byte replaced by the sender's seat digit. Longer
// text is not cut: only its 50th byte is replaced, and the rest is dropped so the frame stays 50.
std::string Frame(std::string_view text, int ownSeat);

// Frames this copy sends.
std::string AnnounceFrame(int ownSeat);
std::string ChatFrame(int ownSeat, std::string_view text1251);  // text cut to 15 bytes
// The LAN game message in a frame; the LAN seat digit means nothing at an online table.
std::string GameFrame(int ownSeat, GameStep step, int code, int lanSeat);
std::string NextHandFrame(int ownSeat);
std::string TimeOutFrame(int ownSeat);
// "o" and the chips of online seats 1..4, each right-aligned in 7 columns.
std::string ResultFrame(int ownSeat, const Chips4& chips);
std::string LeaveSeatFrame(int ownSeat);

// Frames the table server sends (the server's own seat digit is 0).
std::string ServerDealFrame(const Deck& deck);  // 209 bytes
std::string EndFrame();
std::string LeftFrame(int leavingSeat);  // "a", four bytes, the seat digit at byte 6
// Another seat's frame passed on unchanged (chat, game steps, time-out) needs no builder.

struct Frame1 {
    enum class Kind : std::uint8_t {
        kChat,       // "s"
        kDeal,       // "b"; deck is empty when the cards are not a real deck
        kGame,       // "h"
        kEnd,        // "e"
        kLeft,       // "a"
        kTimeOut,    // "T" (the server passes a seat's "TOut" on)
        kAnnounce,   // "connect" and a seat digit
        kNextHand,   // "bnext"
        kResult,     // "o" and four 7-column fields
        kLeaveSeat,  // "disA"
        kUnknown,    // ignored
    };
    Kind kind = Kind::kUnknown;
    std::string raw;
    // The seat digit at byte 50 (byte 6 for "a", byte 8 for an announce); 0 when it is not 1..4.
    int seat = 0;
    std::optional<Deck> deck;
    GameStep step = GameStep::kHandStart;
    int code = -1;                // action digit, -1 when not a digit
    std::string text;             // chat text up to the first '#'
    std::optional<Chips4> chips;  // a result whose four fields are all numbers
};

// Cuts the bytes of successive reads into frames.
class FrameReader {
public:
    std::vector<Frame1> Feed(std::string_view bytes);
    // Bytes held back for the next read (always less than a flagged deal).
    std::size_t pending() const { return pending_.size(); }
    void Clear() {
        pending_.clear();
        mayHoldFlag_ = false;
    }

private:
    std::string pending_;
    // A deal was taken at 209 bytes at the end of a read: its flag letter may open the next one.
    bool mayHoldFlag_ = false;
};

// One frame from its complete bytes (exposed for tests).
Frame1 ParseFrame(std::string_view raw);

}  // namespace kavra::online
