/*
 * Fills the deck's one-based places with a random order, redrawing any card number already placed
 * so that every place gets a distinct number.
 */
#include "shuffle.h"

namespace kavra {

void Shuffle(Deck& deck, Random& random) {
    random.ReseedFromClock();
    bool placed[kDeckSize + 1] = {};
    for (int place = 1; place <= kDeckSize; ++place) {
        int number;
        do {
            number = static_cast<int>(random.Uniform(kDeckSize));
        } while (placed[number]);
        placed[number] = true;
        deck.DeckText[place] = CardTextOfNumber(number);
        deck.DeckRank[place] = RankOfText(deck.DeckText[place]);
    }
}

}  // namespace kavra
