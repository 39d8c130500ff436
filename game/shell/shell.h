// The program's spine: the registry of games, start-up, the frame loop, game
// changes and the orderly end. Owns the one GameState and the shell globals;
// talks to the window only through a GameHost.
#pragma once

#include <string>
#include <vector>

#include "game/model/game_module.h"
#include "game/shell/game_host.h"

namespace velva::game {

inline constexpr const char* WINDOW_TITLE = "Velvadeck";
inline constexpr const char* TITLE_PREFIX = "Velvadeck 0.15. : ";
inline constexpr const char* START_GAME = "FreeCell";

extern std::vector<GameModule> gameList;  // registration order = menu order
extern GameModule* currentGame;           // null only before the first game starts
extern bool quitRequested;                // ends the frame loop after this frame
extern bool cursorShown;                  // pointer made visible for this stay in the window
extern GameState gameState;               // the one record every entry point gets

// Appends a game after the collection's (tests); before InitShell.
void RegisterGame(const GameModule& module);

// Program start after the error handler: the preferences store, empty lists,
// no current game, a fresh GameState, and the collection's games in menu
// order. Safe to call again (tests): everything the shell made before is forgotten.
void ProgramStart();

// The start-up sequence on `host` (kept until the end). It picks the
// preferences file (the current folder's, or the user's data folder's when the
// current folder takes no new files) and reads it. On failure the message
// box ("Error") has been shown, and also written to standard error, and false
// is returned: the caller ends the program without saving anything.
bool InitShell(GameHost& host);

// One pass of the frame loop, from reading the input to presenting the frame.
// A message box a game asked for opens after a presented frame in which all
// its cards have landed, so the box stands over the table it speaks of.
// With idle saving on, a pass whose frame would show the picture already on
// screen again and change nothing draws nothing and presents nothing: the
// host waits for input instead (at most until the date line's next second).
void RunFrame();

// Idle saving (off after ProgramStart; the window turns it on). Whether it is
// on changes no frame the player sees, only how many are drawn.
void SetIdleSaving(bool on);
// Frames until quitRequested.
void RunFrameLoop();

// Leaves the current game (Stop, its statistics saved), empties flights and
// labels (and message boxes not yet shown), starts `game` and loads its
// statistics, writes the preferences file and sets the title. The page on
// screen stays.
void SwitchGame(GameModule& game);

// Stops the current game and saves its statistics and the settings.
void ShutdownShell();

// {"game":..,"screen":..,"score":..,"highscore":..,"piles":{..}} for automation.
std::string StateLine();

}  // namespace velva::game
