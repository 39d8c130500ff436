// The help-page pattern every game's help follows: a white translucent panel
// over the table, the title with a shadow, the text in black and "OK" below it.
#pragma once

#include <string>
#include <vector>

#include "game/model/definitions.h"

namespace velva::game {

// Once per frame while the page is shown, inside the 3D scene. Closes the page
// (screen := Play, "OK" parked above the surface) when the previous frame
// reported a click on "OK". `lines` are drawn from the top of the panel down.
void DrawHelpPage(GameState& state, const std::string& title, const std::vector<std::string>& lines);

}  // namespace velva::game
