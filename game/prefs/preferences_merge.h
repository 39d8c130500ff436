// Several copies of the game may run at once on one preferences file. Each
// reads the file at start and writes its whole store later, so before writing
// a copy takes in what the others wrote meanwhile: no highscore goes down.
#pragma once

#include <string>

#include "game/prefs/fast_preferences.h"

namespace velva::game {

// Takes into `store` what `onDisk` (the file as it is now) holds beyond it:
// a key the store lacks is added with its value, and each "statistic:" block
// keeps the store's bytes but the higher of the two highscores. Everything
// else stays the store's (last game, last time, the other statistic values).
void MergeStoredPreferences(FastPreferences& store, FastPreferences& onDisk);

// The highscore stored in `store` under `key` (a statistics block read as
// LoadStatistic reads it), 0 when there is none.
int32_t StoredHighscore(const FastPreferences& store, const std::string& key);

}  // namespace velva::game
