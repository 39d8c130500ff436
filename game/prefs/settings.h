// The game's settings (last game, last time) and each game's statistics block,
// kept in the one preferences store and its file "velvapyramid.pref" (in the
// start folder or the user's data folder: preferences_place.h).
#pragma once

#include <string>

#include "game/model/definitions.h"
#include "game/prefs/fast_preferences.h"

namespace velva::game {

inline constexpr const char* PREFERENCES_FILE = "velvapyramid.pref";

// The program's one store, made on first use (the shell calls it at start-up)
// and kept until the program ends.
FastPreferences& GamePreferences();

// Reads `file` into the store when it exists and is not empty, then sets
// state.lastGame from "last_game" and state.lastTime from "last_time". Without a
// file the state keeps its values. A short "last_time" value reads as zero-padded.
void LoadSettings(GameState& state, FastPreferences& store,
                  const std::string& file = PREFERENCES_FILE);

// Puts state.name and state.lastTime into the store and writes the whole store to
// `file` (its folder must exist: MakePreferencesFolder). Another copy of the game
// may have written the file since it was read: under a lock on "<file>.lock" the
// store first takes in the file as it is now (MergeStoredPreferences), so no
// highscore goes down, and the current game's highscore in `state` rises to the
// stored one. Returns whether the file was written (the shell goes on either way).
bool SaveSettings(GameState& state, FastPreferences& store,
                  const std::string& file = PREFERENCES_FILE);

// Copies the stored block of state.name into state.statistic; a missing block
// gives zeros, a short one is copied as far as it goes and the rest zeroed.
void LoadStatistic(GameState& state, FastPreferences& store);

// Stores state.statistic (148 little-endian bytes) under the current game's key.
// The file is written by the next SaveSettings.
void SaveStatistic(const GameState& state, FastPreferences& store);

// "statistic:" followed by the game's name.
std::string StatisticKey(const std::string& gameName);

}  // namespace velva::game
