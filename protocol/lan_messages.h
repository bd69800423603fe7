#pragma once
// The LAN table's messages: what each one looks like on the wire, and a reader that cuts a byte
// stream into messages. The host, the clients, the command-line tool and a fuzz target share it. The
// player numbers they carry map to local seats by the engine's seat numbering (engine/seat_numbering.h).
//
// Texts on the wire are Windows-1251 bytes. The messages carry no length and no terminator, so the
// reader keeps what a read delivers and takes each message by the length its first letters fix: a
// message split over two reads, or several joined in one, is still recognised. Bytes that start no
// message are passed over one by one until the next message begins.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards.h"
#include "engine/one_based.h"
#include "engine/received_steps.h"
#include "protocol/deal.h"
#include "protocol/fair_messages.h"

namespace kavra::protocol::lan {

inline constexpr std::string_view kGameNumber = "95";
inline constexpr std::string_view kProtocolNumber = "25";
// A copy that can play a fair table (fair_messages.h) sends, just before its join request, the same
// request with this protocol number: a host that knows it deals fair when every client sent it, and
// an older host takes it for another program's join and leaves it unanswered.
inline constexpr std::string_view kFairProtocolNumber = "26";
inline constexpr std::uint16_t kDefaultPort = 25666;
inline constexpr int kMaxClients = 3;
inline constexpr std::size_t kNameWidth = 4;
inline constexpr std::string_view kFreeSeatName = "PC  ";
inline constexpr std::size_t kChatTextWidth = 15;

inline constexpr std::size_t kJoinRequestLength = 19;
inline constexpr std::size_t kSeatGrantLength = 26;
inline constexpr std::size_t kPlayersJoinedLength = 25;
inline constexpr std::size_t kDealLength = protocol::kDealLength;
inline constexpr std::size_t kGameMessageLength = 5;
inline constexpr std::size_t kChatLineLength = 2 + kChatTextWidth;
inline constexpr std::string_view kAbortText = "abort";
// Our own addition, used only between copies that both know it: a client offers to take the
// session's end right after its seat grant, and a host that has the offer tells that client when it
// ends the session as planned, just before it closes. Copies that do not know them pass them over
// (a text that matches no rule is ignored), so a host never sends the end to them.
inline constexpr std::string_view kSessionEndOfferText = "end?";
inline constexpr std::string_view kSessionEndText = "end!";
inline constexpr std::size_t kSessionEndLength = 4;
// How long a chat line shorter than the full width waits for the bytes after it before it counts
// as whole (Reader::TakeHeldChatLine): the rest of a line that the network split comes sooner.
inline constexpr int kShortChatLineWaitMs = 250;
// How long a client waits after its fair offer before it sends the join request, so that the two
// never reach an older host in one read.
inline constexpr int kJoinAfterOfferMs = 150;

// Wire names (four Windows-1251 bytes each) of players 1..4.
using NameTable = OneBased<std::string, kSeats>;
NameTable FreeNameTable();

// The first four bytes of a Windows-1251 name, padded with spaces.
std::string WireName(std::string_view name1251);

enum class GameStep : char { kHandStart = '1', kAction = '2', kRoundComplete = '3', kLastSeat = '4' };

// The engine's step for the step letter of a game message (the online table's game frames carry the
// same letters); nothing for any other letter.
std::optional<TableStep> TableStepOf(char letter);
inline std::optional<TableStep> TableStepOf(GameStep step) { return TableStepOf(static_cast<char>(step)); }

// Message builders.
std::string JoinRequest(std::string_view name1251);
std::string FairOffer(std::string_view name1251);
std::string SeatGrant(int player, const NameTable& names);
// "connect3+" when the third player has joined, "connect4+" for the fourth.
std::string PlayersJoined(int playersSeated, const NameTable& names);
std::string DealMessage(const Deck& deck, bool openCardsAtEnd);
std::string GameMessage(GameStep step, int code, int sender);
// Our copies pad the text to its full width, so a receiver can tell where the line ends when
// another message follows it in the same read. Longer text is cut to the width.
std::string ChatLine(int sender, std::string_view text1251);
// A chat line as received ("s", the sender digit, the text), padded the same way: the host relays
// the short lines of copies that do not pad like this, so its clients can tell where they end.
std::string PaddedChatLine(std::string_view line);

struct Message {
    enum class Kind : std::uint8_t {
        kJoinRequest,  // "zuz" with our game and protocol numbers
        kForeignJoin,  // a join request of another game or protocol: never answered
        kFairOffer,    // the join request of the fair protocol: the client can play a fair table
        kSeatGrant,
        kPlayersJoined,
        kDeal,
        kGame,
        kChat,
        kAbort,
        kFairHole,  // a fair table's messages from the host (fair_messages.h), by letter and length
        kFairBoard,
        kShownHands,
        kHandResult,
        kSessionEndOffer,
        kSessionEnd,
        kUnknown,  // matches no rule; ignored
    };
    Kind kind = Kind::kUnknown;
    std::string raw;  // the bytes as taken, for relaying unchanged
    // Seat grant: the granted player number (2..4, anything else counts as 2). Players joined: 3 or 4.
    // Game message and chat line: the sender digit (0 when it is not 1..4).
    int player = 0;
    NameTable names;           // seat grant and players joined; a join request puts the joiner's name at 1
    std::optional<Deck> deck;  // a deal whose 52 cards are each a real card exactly once, ranks matching
    GameStep step = GameStep::kHandStart;
    int code = -1;     // action digit, -1 when it is not a digit
    std::string text;  // chat text with trailing spaces trimmed
    // A fair table's message, when its body is one a dealer could send.
    std::optional<HoleCards> hole;
    std::optional<BoardCards> board;
    std::optional<HandsByPlayer> shown;
    std::optional<HandResult> result;
};

// Cuts the bytes of successive reads into messages.
class Reader {
public:
    // Takes the bytes of one read and returns the messages they complete, in order. An incomplete
    // message of a known length waits for the next read; a byte that starts no message is skipped.
    std::vector<Message> Feed(std::string_view bytes);
    // Bytes held back for the next read (never more than the longest message).
    std::size_t pending() const { return pending_.size(); }
    // Bytes passed over since the reader was made or cleared.
    std::size_t skipped() const { return skipped_; }
    void Clear() {
        pending_.clear();
        skipped_ = 0;
        dealChecked_ = 0;
    }
    // A chat line shorter than the full width waits at the end of the bytes: what comes next tells
    // whether it goes on or a message follows it. When nothing comes for a while, it was the whole
    // line (from a copy that does not pad), and the owner takes it with TakeHeldChatLine.
    bool holdsChatLine() const;
    std::vector<Message> TakeHeldChatLine();

private:
    std::string pending_;
    std::size_t skipped_ = 0;
    // Bytes at the start of pending_ already found to fit a deal that waits for the rest.
    std::size_t dealChecked_ = 0;
};

// One message from its complete bytes (the reader's second half).
Message ParseMessage(std::string_view raw);

}  // namespace kavra::protocol::lan
