// The card model every game shares: card codes, the CardSlot that puts a card
// on the table, and the one GameState record the shell hands to every game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velva::gfx {
class Sprite;
class Sprite3D;
}  // namespace velva::gfx

namespace velva::game {

// Card code: 0..51 = suit * 13 + rank - 1; suits 0 Kreuz, 1 Karo, 2 Herz, 3 Pik;
// ranks 1 ace .. 13 king.
constexpr int32_t CARD_BACK = 52;     // picture index of the back
constexpr int32_t CARD_PICKED = -1;   // FreeCell column place emptied by a pick-up; "none" elsewhere
constexpr int32_t CARD_NONE = -2;     // no card below a dealt column
constexpr int32_t CARD_WIDTH = 72;
constexpr int32_t CARD_HEIGHT = 96;

constexpr int32_t RANK_ACE = 1;
constexpr int32_t RANK_KING = 13;

constexpr int32_t CardSuit(int32_t card) { return card / 13; }
// 1 (ace) .. 13 (king); also the card's value in the sums of the games. A
// negative code (no card) gives 0, so an empty place adds nothing.
constexpr int32_t CardRank(int32_t card) { return card < 0 ? 0 : card % 13 + 1; }
constexpr bool CardIsRed(int32_t card) { return CardSuit(card) == 1 || CardSuit(card) == 2; }

// CardState values.
constexpr int32_t STATE_FREE = 1;     // can be taken
constexpr int32_t STATE_LYING = 2;    // covered or otherwise not playable
constexpr int32_t STATE_MOVING = 3;   // an animation carries it and draws it
constexpr int32_t STATE_REMOVED = 4;

// ScreenState values.
constexpr int32_t SCREEN_PLAY = 0;
constexpr int32_t SCREEN_HELP = 2;
constexpr int32_t SCREEN_ABOUT = 4;

// One card at a place on the table. Ten 32-bit fields in this order; `written`
// is set by the pyramid games and never read, `unused` is never touched.
struct CardSlot {
  int32_t x = 0;
  int32_t y = 0;
  int32_t card = -1;
  int32_t state = 0;
  int32_t selected = 0;
  int32_t written = 0;
  int32_t place = 0;
  int32_t faceDown = 0;
  int32_t unused = 0;
  int32_t aux = 0;
};
static_assert(sizeof(CardSlot) == 40, "CardSlot is ten 32-bit fields");

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

constexpr int MAX_STACKS = 13;
constexpr int MAX_STACK_ROWS = 66;
constexpr int MAX_DECKS = 4;
constexpr int MAX_DECK_CARDS = MAX_DECKS * 52;
constexpr int MAX_CELLS = 8;
constexpr int MAX_FOUNDATIONS = 8;
constexpr int MAX_SLOTS = MAX_STACKS * MAX_STACK_ROWS;  // 858
constexpr int STATISTIC_VALUES = 37;                    // 148 bytes
constexpr int STATISTIC_BYTES = STATISTIC_VALUES * 4;
constexpr int HIGHSCORE = 7;                            // index into statistic (bytes 28..31)

// The one record shared by the shell and every game; lives for the whole run.
struct GameState {
  std::string lastGame;          // "last_game" read at start-up
  int32_t lastTime = 0;          // "last_time", carried unchanged
  int32_t stack[MAX_STACKS][MAX_STACK_ROWS] = {};  // columns: [column][row], row 0 furthest back
  int32_t stackCount[MAX_STACKS] = {};
  int32_t deck[MAX_DECK_CARDS] = {};
  int32_t deckCount = 0;
  int32_t freeCell[MAX_CELLS] = {};
  int32_t foundation[MAX_FOUNDATIONS] = {};
  int32_t foundationCount[MAX_FOUNDATIONS] = {};
  int32_t stacks = 0;
  int32_t foundations = 0;
  int32_t freeCells = 0;
  int32_t decks = 0;
  int32_t stackX = 0, stackY = 0;
  int32_t cellX = 0, cellY = 0;
  int32_t foundationX = 0, foundationY = 0;
  CardSlot slot[MAX_SLOTS] = {};
  int32_t slotCount = 0;
  gfx::Sprite* background = nullptr;          // drawn at (0, 0) every frame
  std::array<int32_t, STATISTIC_VALUES> statistic{};  // stored per game as 148 little-endian bytes
  std::string name;                           // current game's registry name
  int32_t concentrationScore = 0;
  int32_t screen = SCREEN_PLAY;
  int32_t clicked = -1;                       // screen button released this frame, -1 none
  gfx::Sprite* panelSprite = nullptr;         // the screen GUI's panel
  gfx::Sprite3D* panelSprite3D = nullptr;
};

// Input the shell stores every frame (pointer in surface pixels; buttons non-zero while held).
extern Point mouse;
extern int32_t mouseLeft;
extern int32_t mouseRight;

}  // namespace velva::game
