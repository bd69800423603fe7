#pragma once
// The frames of the table connection, as the table server reads and writes them. Plain C++, so a
// fuzz target can drive the reader alone.
//
// Every frame a seat sends is 50 bytes: its text filled up with "#", and the last byte replaced by
// the sender's seat digit. The frames carry no terminator, so the reader keeps what a read
// delivers and cuts it into 50-byte frames: a frame split over two reads, or several joined in
// one, is still recognised. The server's own frames are 50 bytes too, except the deal (210).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::server::table {

inline constexpr std::size_t kFrameLength = 50;
inline constexpr std::size_t kDealLength = 210;
inline constexpr std::size_t kChatTextWidth = 15;
inline constexpr std::size_t kResultFieldWidth = 7;
inline constexpr int kSeats = 4;
inline constexpr int kDeckSize = 52;

struct Frame {
    enum class Kind : std::uint8_t {
        kAnnounce,  // "connect" and the seat digit
        kChat,      // "s" and at most 15 characters of text
        kGame,      // "h" with step 1..4, action digit, "0", a seat digit
        kNext,      // "bnext": the next deal
        kTimeOut,   // "TOut": the sender's own clock ran out
        kResult,    // "o" and four chip counts of 7 characters
        kLeave,     // "disA": the sender gives up the seat
        kUnknown,   // matches no rule
    };
    Kind kind = Kind::kUnknown;
    std::string raw;    // the 50 bytes as taken, for relaying
    int seat = 0;       // the seat digit in the last byte, 0 when it is not 1..4
    int announced = 0;  // announce: the seat digit after "connect", 0 when it is not 1..4
    char step = 0;      // game: '1' hand start, '2' action, '3' round complete, '4' last seat left
    int action = -1;    // game step 2: the action digit
    std::array<std::int32_t, kSeats> chips{};  // result: the chips of seats 1..4
    bool wellFormed = false;                   // every field of its kind as the kind requires
};

// One frame from its 50 bytes.
Frame ParseFrame(std::string_view raw);

// Cuts the bytes of successive reads into frames.
class FrameReader {
public:
    std::vector<Frame> Feed(std::string_view bytes);
    std::size_t pending() const { return pending_.size(); }  // always below one frame

private:
    std::string pending_;
};

// Frame text filled with "#" to 50 bytes; the last byte becomes `seatDigit` when it is not 0.
// Longer text keeps its length.
std::string Fill(std::string_view text, char seatDigit = 0);

// Frames the server sends.
std::string ChatFrame(std::string_view raw, int sender);  // a seat's chat frame with its true sender
std::string GameFrame(std::string_view raw, int sender);
std::string EndFrame();
std::string LeaveFrame(int seat);
std::string TimeOutFrame(int seat);
// A deal: "b", the text codes of 52 cards (rank and suit letters), their ranks as two digits,
// and a flag byte the seats do not read. `cards` holds card numbers 1..52 in deck order.
std::string DealFrame(const std::array<int, kDeckSize>& cards);
// The cards of a deal frame, nothing unless it holds each card once with matching ranks.
std::optional<std::array<int, kDeckSize>> CardsOfDeal(std::string_view frame);

// The client frames, as a seat writes them (tests and the table bench use them).
std::string SeatFrame(std::string_view text, int seat);
std::string ResultFrame(const std::array<std::int32_t, kSeats>& chips, int seat);

}  // namespace kavra::server::table
