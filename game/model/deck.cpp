/*
 * Keeps one lazily seeded 64-bit Mersenne Twister for all random draws. It shuffles GameState's
 * deck by random exchanges, then deals the front of that deck into the columns, so ShuffleDeck
 * must run before DealStacks.
 */
#include "deck.h"

#include <optional>
#include <random>

#include "clock.h"

namespace velva::game {

namespace {

std::optional<std::mt19937_64>& Generator() {
  static std::optional<std::mt19937_64> generator;
  return generator;
}

std::mt19937_64& SeededGenerator() {
  auto& generator = Generator();
  // Seeds from NowMs only when SeedRandom has not run, so a test that seeds first gets a
  // repeatable sequence.
  if (!generator) generator.emplace(static_cast<uint64_t>(NowMs()));
  return *generator;
}

}  // namespace

void SeedRandom(uint64_t seed) { Generator().emplace(seed); }

int32_t RandomUpTo(int32_t max) {
  // A max of 0 or below yields 0 without drawing, so the generator does not advance.
  if (max <= 0) return 0;
  std::uniform_int_distribution<int32_t> pick(0, max);
  return pick(SeededGenerator());
}

bool ShuffleDeck(GameState& state) {
  if (state.decks < 1 || state.decks > MAX_DECKS) return false;
  const int32_t n = state.decks * 52;
  for (int32_t i = 0; i < n; ++i) state.deck[i] = i % 52;
  // Example: one deck gives n = 52 and 520 exchanges; when a equals b that exchange changes
  // nothing.
  for (int32_t k = 0; k < 10 * n; ++k) {
    const int32_t a = RandomUpTo(n - 1);
    const int32_t b = RandomUpTo(n - 1);
    std::swap(state.deck[a], state.deck[b]);
  }
  return true;
}

namespace {

bool DealFits(const GameState& state) {
  if (state.decks < 1 || state.decks > MAX_DECKS) return false;
  if (state.stacks < 0 || state.stacks > MAX_STACKS) return false;
  int32_t total = 0;
  for (int32_t c = 0; c < state.stacks; ++c) {
    if (state.stackCount[c] < 0 || state.stackCount[c] > MAX_STACK_ROWS) return false;
    total += state.stackCount[c];
  }
  return total <= state.decks * 52;
}

}  // namespace

bool DealStacks(int32_t offset, GameState& state) {
  if (!DealFits(state)) return false;
  int32_t dealt = 0;
  for (int32_t c = 0; c < state.stacks; ++c) {
    const int32_t count = state.stackCount[c];
    for (int32_t r = 0; r < MAX_STACK_ROWS; ++r) {
      if (r >= count) {
        state.stack[c][r] = CARD_NONE;
        continue;
      }
      const int32_t card = state.deck[dealt++];
      // Only the last dealt row keeps its code; an offset of 100 turns a covered card 5 into -95.
      state.stack[c][r] = r < count - 1 ? card - offset : card;
    }
  }
  const int32_t total = state.decks * 52;
  // Moves the undealt cards to the front, so deck[0..deckCount-1] is the remaining deck.
  for (int32_t i = dealt; i < total; ++i) state.deck[i - dealt] = state.deck[i];
  state.deckCount = total - dealt;
  return true;
}

}  // namespace velva::game
