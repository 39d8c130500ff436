// The about page the shell draws over the table: a red square panel, a fan of
// three aces, the version, a line on the program and the acknowledgements.
#pragma once

#include <cstdint>

#include "game/model/definitions.h"

namespace velva::game {

// Once per frame while the page is shown, inside the 3D scene. Closes the page
// (screen := Play, "OK" parked) when the previous frame reported a click on "OK".
void AboutPage(GameState& state);

// The four corners, relative to the centre and in the order top-left,
// top-right, bottom-right, bottom-left, of a w x h picture turned by `degrees`
// about its centre (270 = upright; smaller turns it counter-clockwise).
struct TurnedCorners {
  float x[4];
  float y[4];
};
TurnedCorners TurnCorners(int32_t width, int32_t height, float degrees);

}  // namespace velva::game
