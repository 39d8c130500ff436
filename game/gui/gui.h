// Controls drawn on the game surface: push buttons with a bevelled frame, a
// gradient face and a pressed look that fades in, and one translucent panel
// behind help and about pages. Owns the button list and the panel picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/definitions.h"

#include "platform/gfx/color.h"

namespace velva::gfx {
class Sprite;
class Sprite3D;
}  // namespace velva::gfx

namespace velva::game {

struct GuiButton {
  int32_t id = 0;                  // reported in GameState.clicked
  gfx::Sprite* sprite = nullptr;   // width x 2*height: normal look above, pressed below
  int32_t x = 0, y = 0;            // top-left on the surface
  int32_t width = 0, height = 0;   // one half
  int32_t fade = 0;                // 0..255, how far the pressed look shows
};

extern std::vector<GuiButton> buttonList;  // creation order
extern gfx::Color guiTransparentColour;  // black until set

// The panel picture (8 x 8 texture of one colour) and its 3D sprite; module-level,
// made by InitGui, null before.
extern gfx::Sprite* guiPanelSprite;
extern gfx::Sprite3D* guiPanelSprite3D;

constexpr int32_t BEVEL_STEP_GROWS = 1;     // ring i uses i * step
constexpr int32_t BEVEL_BLACK_CORNERS = 2;  // the four outer corner pixels become black
constexpr int32_t GRADIENT_COLUMNS = 1;     // GradientFill left to right; clear: top to bottom

// Creates the panel picture filled with `colour` (24-bit, red low byte).
void InitGui(gfx::Color colour);
// Refills the panel picture; later panels show the new colour.
void GuiPanelColour(gfx::Color colour);
// Draws the panel stretched to width x height at (x, y), opacity 0..255; inside
// the 3D scene; nothing when InitGui has not made the panel.
void GuiPanel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t opacity);
// Colour left out when button pictures made afterwards are drawn.
void SetGuiTransparentColour(int32_t red, int32_t green, int32_t blue);

// Drawing primitives on the current drawing output (gfx::StartDrawing).
// A bevelled frame of `rings` rings; sunken 0 = raised (light upper-left).
void BevelFrame(int32_t x, int32_t y, int32_t width, int32_t height, gfx::Color colour,
                int32_t rings, int32_t step, int32_t sunken, int32_t flags);
// Fills (x1, y1)..(x2, y2) inclusive; the last line stops one increment short of colour2.
void GradientFill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, gfx::Color colour1,
                  gfx::Color colour2, int32_t flags);
// Draws text centred between x1 and x2, its top at y, in the current font,
// colour and background mode.
void CenterText(int32_t x1, int32_t x2, int32_t y, const std::string& text);

// Makes the button picture (both looks) and appends the button; returns its
// sprite, owned by the button list (null when it could not be made; the
// button is still listed and draws nothing).
gfx::Sprite* AddButton(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                       const std::string& text, int32_t textTop, int32_t font,
                       gfx::Color textColour, gfx::Color frameColour, gfx::Color fillTop,
                       gfx::Color fillBottom, int32_t rings, int32_t step, int32_t frameFlags,
                       int32_t fillFlags);
// Moves every button with this id.
void MoveButton(int32_t id, int32_t x, int32_t y);

// The two buttons of the pages, 110 x 25, waiting above the surface at (15, -35):
// "OK" (OK_BUTTON) and "Cancel" (CANCEL_BUTTON), their text in font 3.
constexpr int32_t OK_BUTTON = 0;
constexpr int32_t CANCEL_BUTTON = 1;
void AddScreenButtons();

// Once per frame after the 3D scene: hover and press handling from mouse and
// mouseLeft, drawing, and state.clicked := id of a button released over it
// this frame, else -1 (the last listed button under the pointer wins).
void UpdateButtons(GameState& state);

// Whether UpdateButtons with the present mouse would change nothing: every
// pressed look has faded fully in or out and the button state was seen.
bool ButtonsAtRest();

// Forgets every button and resets the module (tests; the game keeps its buttons).
void ResetGui();

}  // namespace velva::game
