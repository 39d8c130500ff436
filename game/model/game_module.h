// A registered game: its name and entry points. Every entry point takes the one
// GameState; any may be null and the shell then skips it.
//
// One frame, in the shell's order:
//   Update   the player's input; on the play screen only
//   Prepare  every frame, before drawing: the animation steps this frame must
//            show (a waiting flight takes off, cards freed by landed flights)
//   Draw     the table and its animations, inside the 3D scene; reads only
//   Help     the help page, while it is open
//   Advance  every frame, after drawing: the animations move past this frame
//            (flights that have reached their place land, turns take a step);
//            the next frame shows what they changed
//
// Between frames, on the play screen only:
//   Undo     the player asks to take the last move back (Ctrl+Z, Backspace)
#pragma once

#include <cstdint>
#include <string>

#include "definitions.h"

namespace velva::game {

using GameEntry = void (*)(GameState&);

// Writes the game's part of the headless `state` line: JSON members that follow
// "highscore", starting with "piles" (for example `"piles":{...},"streak":3`).
using GameDescribe = std::string (*)(const GameState&);

// The game's current score for the headless `state` line (games without one: null, shown as 0).
using GameScore = int32_t (*)(const GameState&);

struct GameModule {
  int32_t id = 0;            // menu id, set by BuildMenu (100, 101, ...)
  std::string name;
  GameEntry Start = nullptr;
  GameEntry Update = nullptr;
  GameEntry Prepare = nullptr;
  GameEntry Draw = nullptr;
  GameEntry Advance = nullptr;
  GameEntry Stop = nullptr;
  GameEntry Help = nullptr;
  GameEntry Undo = nullptr;         // null: the game keeps every move (scored games)
  GameDescribe Describe = nullptr;  // automation only; not part of play
  GameScore Score = nullptr;        // automation only; not part of play
};

}  // namespace velva::game
