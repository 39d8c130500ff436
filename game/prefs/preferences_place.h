// Where the preferences file lives: in the folder the game is started from
// while the game can write there (where stored files and players expect it),
// else in the user's data folder, so a machine-wide installation keeps scores.
#pragma once

#include <string>

namespace velva::game {

// PREFERENCES_FILE in `startFolder` ("" for the current folder, else a path
// with a final "/") when a file can really be created and removed there;
// otherwise the user's data folder's: %APPDATA%\Velvadeck\PREFERENCES_FILE on
// Windows, $XDG_DATA_HOME/velvadeck/PREFERENCES_FILE on Linux ($HOME/.local/share
// when that is unset or relative). The start folder's file also when neither
// the data folder nor HOME is known. Leaves nothing behind in either folder.
std::string ChoosePreferencesFile(const std::string& startFolder);

// Makes the folder of `file` when it is missing: its parents as usual, the
// folder itself for its owner alone. True when the folder exists afterwards
// (also for a file without a folder part).
bool MakePreferencesFolder(const std::string& file);

}  // namespace velva::game
