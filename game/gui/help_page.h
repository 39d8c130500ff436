// The help page a game shows over the table while the screen is Help: a white
// translucent panel, the title with a shadow, the lines in black, pictures the
// game adds, and the screen button "OK" below them, which closes the page.
#pragma once

#include <cstdint>
#include <span>

#include "game/model/definitions.h"

namespace velva::game {

struct HelpLine {
  int32_t x, y;      // top-left of the line on the surface, in pixels
  const char* text;  // UTF-8
};

struct HelpPage {
  const char* title;
  std::span<const HelpLine> lines;
  void (*drawPictures)() = nullptr;  // over the text, inside the 3D scene (example cards); may be null
};

// Once per frame while the page is shown, inside the 3D scene. Closes the page
// (screen := Play, "OK" parked above the surface) when the previous frame
// reported a click on "OK".
void ShowHelpPage(GameState& state, const HelpPage& page);

// The Help entry of a game without a page: back to play at once, with "OK"
// parked out of sight (a page left open over another game may have shown it).
void SkipHelpPage(GameState& state);

// "OK" at (x, y) on the surface; a click on it reported by the previous frame
// closes the page: screen := Play, "OK" parked above the surface.
void CloseOnOk(GameState& state, int32_t x, int32_t y);

}  // namespace velva::game
