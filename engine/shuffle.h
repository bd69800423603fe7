#pragma once
#include "cards.h"
#include "random.h"

namespace kavra {

// Fills all 52 deck places with a fresh order: reseed from the clock, then for each place draw a
// card number 1..52 and draw again while it is already placed.
void Shuffle(Deck& deck, Random& random);

}  // namespace kavra
