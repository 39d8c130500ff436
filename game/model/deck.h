// Shuffling and dealing, with the program's one pseudo-random generator.
#pragma once

#include <cstdint>

#include "definitions.h"

namespace velva::game {

// A uniform whole number in 0..max (inclusive). The generator seeds itself from
// the millisecond clock at its first use unless SeedRandom was called before.
int32_t RandomUpTo(int32_t max);
void SeedRandom(uint64_t seed);

// Fills deck[0 .. decks*52-1] with i mod 52 and makes 10*n random exchanges.
// Returns false (and leaves the deck alone) when decks is outside 1..4.
bool ShuffleDeck(GameState& state);

// Deals the deck into columns 0..stacks-1 by stackCount; covered cards get
// `offset` subtracted, empty rows -2. Returns false and changes nothing when
// stacks, a stackCount or the number of cards asked for is out of range.
bool DealStacks(int32_t offset, GameState& state);

}  // namespace velva::game
