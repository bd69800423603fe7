/*
 * Writes and reads the bodies of a fair table's messages. Writers append the letter, then two code
 * bytes per card, or fixed-width chip fields and winner digits. Readers first require the exact
 * length and letter (Opens), then parse from fixed offsets. They reject anything a dealer would
 * not write. Distinct keeps one bit per card number across a whole message, so a card repeated in
 * another hand or place also fails. The result reader re-writes each parsed number with
 * RightAligned and compares, so only the writer's spelling passes.
 */
#include "protocol/fair_messages.h"

#include <bitset>
#include <charconv>

namespace kavra::protocol {
namespace {

// A board is read only with at least its first three places dealt.
constexpr int kFewestBoardCards = 3;

void AppendCard(std::string& out, CardText card) {
    out += static_cast<char>(card.rankChar);
    out += static_cast<char>(card.suitChar);
}

// Reads body[at] and body[at + 1]; callers reach it only after Opens has fixed the length.
CardText CardAt(std::string_view body, std::size_t at) {
    return {static_cast<unsigned char>(body[at]), static_cast<unsigned char>(body[at + 1])};
}

bool Opens(std::string_view body, char letter, std::size_t length) {
    return body.size() == length && body.front() == letter;
}

// Every real card of a message once.
class Distinct {
public:
    // Card number n uses bit n - 1; number 0 (no known card) and a second sighting both return
    // false.
    bool Add(CardText card) {
        const int number = CardNumberOfText(card);
        if (number == 0 || seen_.test(static_cast<std::size_t>(number - 1))) return false;
        seen_.set(static_cast<std::size_t>(number - 1));
        return true;
    }

private:
    std::bitset<kDeckSize> seen_;
};

}  // namespace

std::string RightAligned(std::int32_t value, std::size_t width) {
    // E.g. RightAligned(-12, 7) gives four spaces then "-12"; a value longer than width comes back
    // whole.
    const std::string digits = std::to_string(value);
    return digits.size() < width ? std::string(width - digits.size(), ' ') + digits : digits;
}

std::optional<std::int32_t> RightAlignedNumber(std::string_view field) {
    const std::size_t at = field.find_first_not_of(' ');
    // A field of only spaces holds no number.
    if (at == std::string_view::npos) return std::nullopt;
    std::int32_t value = 0;
    // from_chars takes a leading "-" but not "+", and the end check rejects anything after the
    // digits, such as "1 2".
    const auto [end, ec] = std::from_chars(field.data() + at, field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

std::string FairHoleText(const HoleCards& cards) {
    std::string out(1, kFairHoleLetter);
    for (const CardText card : cards) AppendCard(out, card);
    return out;
}

std::string FairBoardText(const BoardCards& board) {
    std::string out(1, kFairBoardLetter);
    for (const CardText card : board) AppendCard(out, card);
    return out;
}

std::string ShownHandsText(const HandsByPlayer& hands) {
    std::string out(1, kShownHandsLetter);
    for (const HoleCards& hand : hands)
        for (const CardText card : hand) AppendCard(out, card);
    return out;
}

std::string HandResultText(const HandResult& result) {
    std::string out(1, kHandResultLetter);
    for (const std::int32_t chips : result.chips) {
        const std::string field = RightAligned(chips, kChipsFieldWidth);
        // A balance too large for its field would shift every later one: such a result is not sent.
        if (field.size() != kChipsFieldWidth) return {};
        out += field;
    }
    // One "1" or "0" per player follows the chips fields.
    for (const bool won : result.winners) out += won ? '1' : '0';
    return out;
}

std::optional<HoleCards> ReadFairHole(std::string_view body) {
    if (!Opens(body, kFairHoleLetter, kFairHoleLength)) return std::nullopt;
    HoleCards cards;
    for (std::size_t i = 0; i < cards.size(); ++i) cards[i] = CardAt(body, 1 + 2 * i);
    if (!AreFourCards(cards)) return std::nullopt;
    return cards;
}

std::optional<BoardCards> ReadFairBoard(std::string_view body) {
    if (!Opens(body, kFairBoardLetter, kFairBoardLength)) return std::nullopt;
    BoardCards board;
    Distinct distinct;
    std::size_t dealt = 0;
    // "##" places are skipped; dealt counts cards from the left. In "g", three cards, "##", then a
    // card, the last card arrives with dealt 3 at i 4 and is rejected.
    for (std::size_t i = 0; i < board.size(); ++i) {
        board[i] = CardAt(body, 1 + 2 * i);
        if (board[i] == kNoCard) continue;
        // Dealt places come first, each a card of its own.
        if (dealt != i || !distinct.Add(board[i])) return std::nullopt;
        ++dealt;
    }
    if (dealt < kFewestBoardCards) return std::nullopt;
    return board;
}

std::optional<HandsByPlayer> ReadShownHands(std::string_view body) {
    if (!Opens(body, kShownHandsLetter, kShownHandsLength)) return std::nullopt;
    HandsByPlayer hands;
    Distinct distinct;
    // Each hand takes 2 * kHoleCards bytes after the letter, in player order.
    std::size_t at = 1;
    for (HoleCards& hand : hands) {
        int shown = 0;
        for (CardText& card : hand) {
            card = CardAt(body, at);
            at += 2;
            if (card == kNoCard) continue;
            if (!distinct.Add(card)) return std::nullopt;
            ++shown;
        }
        // A hand is either wholly shown or wholly "##".
        if (shown != 0 && shown != kHoleCards) return std::nullopt;
    }
    return hands;
}

std::optional<HandResult> ReadHandResult(std::string_view body) {
    if (!Opens(body, kHandResultLetter, kHandResultLength)) return std::nullopt;
    HandResult result;
    for (std::size_t i = 0; i < result.chips.size(); ++i) {
        // Field i starts at 1 + 7i: player 1's chips are bytes 1 to 7, player 2's bytes 8 to 14.
        const std::string_view field = body.substr(1 + i * kChipsFieldWidth, kChipsFieldWidth);
        const auto chips = RightAlignedNumber(field);
        // Only the way a dealer writes a number ("     12", not "    012" or "    +12").
        if (!chips || RightAligned(*chips, kChipsFieldWidth) != field) return std::nullopt;
        result.chips[i] = *chips;
    }
    // With four seats the winner digits are bytes 29 to 32.
    const std::size_t winnersAt = 1 + kSeats * kChipsFieldWidth;
    for (std::size_t i = 0; i < result.winners.size(); ++i) {
        const char digit = body[winnersAt + i];
        if (digit != '0' && digit != '1') return std::nullopt;
        result.winners[i] = digit == '1';
    }
    return result;
}

}  // namespace kavra::protocol
