/*
 * Keeps the button list, the panel picture and the press latch as module state, and draws on the
 * current output. InitGui must run before GuiPanel shows anything. AddButton paints both looks of
 * a button into one sprite when the button is made. Each frame, UpdateButtons then moves every
 * button's fade towards its pressed or normal look, draws it and reports a released click in
 * state.clicked. Pages bring the shared OK button in with MoveButton.
 */
#include "game/gui/gui.h"

#include <algorithm>
#include <cmath>

#include "game/model/collisions.h"
#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite3d.h"

namespace velva::game {

std::vector<GuiButton> buttonList;
gfx::Color guiTransparentColour = gfx::RGB(0, 0, 0);
gfx::Sprite* guiPanelSprite = nullptr;
gfx::Sprite3D* guiPanelSprite3D = nullptr;

namespace {

constexpr int kPanelSize = 8;

int32_t leftWasDown = 0;  // mouseLeft at the end of the last UpdateButtons

// Fills a sprite's pixels directly, leaving the drawing output and state alone
// (pages change the panel colour in the middle of their drawing).
void FillSprite(gfx::Sprite* sprite, gfx::Color colour) {
  gfx::Pixel* pixels = gfx::SpritePixels(sprite);
  if (!pixels) return;
  // Alpha 255 makes the panel picture opaque; its translucency comes from GuiPanel's opacity
  // argument.
  const gfx::Pixel value = gfx::RGBA(gfx::Red(colour), gfx::Green(colour), gfx::Blue(colour), 255);
  std::fill_n(pixels, gfx::SpriteWidth(sprite) * gfx::SpriteHeight(sprite), value);
}

gfx::Color Offset(gfx::Color c, int offset) {
  // Clamped per channel: 200 + 88 gives 255, and 20 - 88 gives 0.
  auto channel = [offset](int v) { return std::clamp(v + offset, 0, 255); };
  return gfx::RGB(channel(gfx::Red(c)), channel(gfx::Green(c)), channel(gfx::Blue(c)));
}

// The pressed face is a shade darker: every channel divided by 1.1, rounded.
gfx::Color Darker(gfx::Color c) {
  // E.g. 200 becomes 182 and 160 becomes 145.
  auto channel = [](int v) { return static_cast<int>(std::lround(v / 1.1)); };
  return gfx::RGB(channel(gfx::Red(c)), channel(gfx::Green(c)), channel(gfx::Blue(c)));
}

}  // namespace

void InitGui(gfx::Color colour) {
  // The 3D sprite is freed before the picture it was made from, so repeated calls replace both.
  gfx::FreeSprite3D(guiPanelSprite3D);
  gfx::FreeSprite(guiPanelSprite);
  guiPanelSprite = gfx::CreateSprite(kPanelSize, kPanelSize, gfx::SPRITE_TEXTURE);
  FillSprite(guiPanelSprite, colour);
  guiPanelSprite3D = gfx::CreateSprite3D(guiPanelSprite);
}

void GuiPanelColour(gfx::Color colour) { FillSprite(guiPanelSprite, colour); }

void GuiPanel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t opacity) {
  if (!guiPanelSprite3D) return;
  // The 8 x 8 picture is zoomed to the requested size on each call.
  gfx::ZoomSprite3D(guiPanelSprite3D, width, height);
  gfx::DisplaySprite3D(guiPanelSprite3D, x, y, opacity);
}

void SetGuiTransparentColour(int32_t red, int32_t green, int32_t blue) {
  guiTransparentColour = gfx::RGB(red, green, blue);
}

void BevelFrame(int32_t x, int32_t y, int32_t width, int32_t height, gfx::Color colour,
                int32_t rings, int32_t step, int32_t sunken, int32_t flags) {
  // For the screen buttons (raised, 4 rings, step 22, growing), the first ring drawn is at x + 3
  // with offset 22, and the outer edge ring gets offset 88.
  int32_t left = sunken ? x : x + rings - 1;
  int32_t top = sunken ? y : y + rings - 1;
  int32_t right = sunken ? x + width - 1 : x + width - rings;
  int32_t bottom = sunken ? y + height - 1 : y + height - rings;
  const int32_t d = sunken ? 1 : -1;  // raised frames grow outwards from the innermost ring
  for (int32_t i = 1; i <= rings; ++i) {
    const int32_t offset = (flags & BEVEL_STEP_GROWS) ? i * step : step;
    const gfx::Color light = Offset(colour, offset), dark = Offset(colour, -offset);
    const gfx::Color upperLeft = sunken ? dark : light, lowerRight = sunken ? light : dark;
    gfx::Line(left, bottom, left, top, upperLeft);
    gfx::Line(left, top, right, top, upperLeft);
    gfx::Line(right, top, right, bottom, lowerRight);
    gfx::Line(right, bottom, left, bottom, lowerRight);
    // The two corners where a light line meets a dark one get the base colour.
    gfx::Plot(right, top, colour);
    gfx::Plot(left, bottom, colour);
    left += d, top += d, right -= d, bottom -= d;
  }
  if (flags & BEVEL_BLACK_CORNERS) {
    const gfx::Color black = gfx::RGB(0, 0, 0);
    gfx::Plot(x, y, black);
    gfx::Plot(x + width - 1, y, black);
    gfx::Plot(x, y + height - 1, black);
    gfx::Plot(x + width - 1, y + height - 1, black);
  }
}

void GradientFill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, gfx::Color colour1,
                  gfx::Color colour2, int32_t flags) {
  const bool columns = flags & GRADIENT_COLUMNS;
  // One line per column or row, e.g. y1 0 and y2 24 give 25 rows.
  const int32_t n = columns ? x2 - x1 + 1 : y2 - y1 + 1;
  // Nothing is drawn when the end lies before the start.
  if (n <= 0) return;
  float r = gfx::Red(colour1), g = gfx::Green(colour1), b = gfx::Blue(colour1);
  const float dr = (gfx::Red(colour2) - r) / n, dg = (gfx::Green(colour2) - g) / n,
              db = (gfx::Blue(colour2) - b) / n;
  for (int32_t i = 0; i < n; ++i) {
    // Channels are truncated, so 181.6 is drawn as 181.
    const gfx::Color c = gfx::RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    if (columns)
      gfx::Line(x1 + i, y1, x1 + i, y2, c);
    else
      gfx::Line(x1, y1 + i, x2, y1 + i, c);
    r += dr, g += dg, b += db;
  }
}

void CenterText(int32_t x1, int32_t x2, int32_t y, const std::string& text) {
  // E.g. between 0 and 109, a 40 px text starts at 54 - 20 = 34.
  const int32_t left = x1 + (x2 - x1) / 2 - gfx::TextWidth(text) / 2;
  gfx::DrawText(left, y, text);
}

namespace {

void DrawButtonFace(int32_t top, int32_t w, int32_t h, gfx::Color frame, gfx::Color fillTop,
                    gfx::Color fillBottom, int32_t rings, int32_t step, int32_t sunken,
                    int32_t frameFlags, int32_t fillFlags) {
  BevelFrame(0, top, w, h, frame, rings, step, sunken, frameFlags);
  // The fill sits inside the rings: for width 110 and 4 rings it spans x 4..105.
  GradientFill(rings, top + rings, w - 1 - rings, top + h - 1 - rings, fillTop, fillBottom,
               fillFlags);
}

}  // namespace

gfx::Sprite* AddButton(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                       const std::string& text, int32_t textTop, int32_t font,
                       gfx::Color textColour, gfx::Color frameColour, gfx::Color fillTop,
                       gfx::Color fillBottom, int32_t rings, int32_t step, int32_t frameFlags,
                       int32_t fillFlags) {
  gfx::Sprite* sprite = gfx::CreateSprite(width, 2 * height);
  if (sprite && gfx::StartDrawing(gfx::SpriteOutput(sprite))) {
    gfx::TransparentSpriteColor(sprite, guiTransparentColour);
    DrawButtonFace(0, width, height, frameColour, fillTop, fillBottom, rings, step, 0,
                   frameFlags, fillFlags);
    // The pressed half is sunken and filled with darker shades of the same gradient.
    DrawButtonFace(height, width, height, frameColour, Darker(fillTop), Darker(fillBottom),
                   rings, step, 1, frameFlags, fillFlags);
    gfx::DrawingMode(gfx::MODE_TRANSPARENT);
    gfx::DrawingFont(gfx::FontID(font));
    gfx::FrontColor(textColour);
    CenterText(0, width - 1, textTop, text);
    CenterText(1, width, height + textTop + 1, text);  // pressed text sits 1 px right and down
    gfx::StopDrawing();
  }
  buttonList.push_back({id, sprite, x, y, width, height, 0});
  return sprite;
}

void AddScreenButtons() {
  // Indexed by button id, so the two texts line up only because OK_BUTTON is 0 and CANCEL_BUTTON
  // is 1.
  const char* texts[2] = {"OK", "Cancel"};
  for (int32_t id : {OK_BUTTON, CANCEL_BUTTON}) {
    AddButton(id, 15, -35, 110, 25, texts[id], 5, 3, gfx::RGB(1, 1, 1), gfx::RGB(180, 180, 180),
              gfx::RGB(200, 200, 200), gfx::RGB(160, 160, 160), 4, 22,
              BEVEL_STEP_GROWS | BEVEL_BLACK_CORNERS, 0);
  }
}

void MoveButton(int32_t id, int32_t x, int32_t y) {
  for (GuiButton& button : buttonList) {
    if (button.id != id) continue;
    button.x = x;
    button.y = y;
  }
}

namespace {

void DrawButton(const GuiButton& button) {
  gfx::Sprite* sprite = button.sprite;
  if (!sprite) return;
  const int32_t w = button.width, h = button.height;
  // Below 255 the normal half shows underneath; at 0 only the normal half is drawn.
  if (button.fade < 255) {
    gfx::ClipSprite(sprite, 0, 0, w, h);
    gfx::DisplayTransparentSprite(sprite, button.x, button.y);
  }
  if (button.fade > 0) {
    gfx::ClipSprite(sprite, 0, h, w, h);
    // At 255 the pressed half covers the normal one fully; in between, it is blended over it with
    // fade as its opacity.
    if (button.fade == 255)
      gfx::DisplayTransparentSprite(sprite, button.x, button.y);
    else
      gfx::DisplayTranslucentSprite(sprite, button.x, button.y, button.fade);
  }
}

}  // namespace

void UpdateButtons(GameState& state) {
  // Cleared first, so a click is reported for one frame only.
  state.clicked = -1;
  for (GuiButton& button : buttonList) {
    const bool hover = PointInBox(mouse, button.x, button.y, button.width, button.height);
    int32_t fade = button.fade;
    if (hover) {
      // Holding the button over it fades the pressed look in by 50 a frame: 0, 50, ..., 250, then
      // 255 on the sixth frame.
      if (mouseLeft) {
        leftWasDown = 1;
        fade += 50;
      } else {
        // leftWasDown still holds the previous frame's mouse button, so this is a release over the
        // button.
        if (leftWasDown) state.clicked = button.id;
        fade -= 50;
      }
    } else {
      // Leaving the button fades the pressed look out by 35 a frame, slower than the 50 for
      // letting go over it.
      fade -= 35;
    }
    button.fade = std::clamp(fade, 0, 255);
    DrawButton(button);
  }
  // Updated after the loop, so every button this frame compares against the same previous state.
  leftWasDown = mouseLeft;
}

bool ButtonsAtRest() {
  if ((leftWasDown != 0) != (mouseLeft != 0)) return false;
  for (const GuiButton& button : buttonList) {
    const bool hover = PointInBox(mouse, button.x, button.y, button.width, button.height);
    // The target is 255 only while the button is hovered and held; any other case fades to 0.
    if (button.fade != (hover && mouseLeft ? 255 : 0)) return false;
  }
  return true;
}

void ResetGui() {
  // The panel sprites are left as they are.
  for (GuiButton& button : buttonList) gfx::FreeSprite(button.sprite);
  buttonList.clear();
  guiTransparentColour = gfx::RGB(0, 0, 0);
  leftWasDown = 0;
}

}  // namespace velva::game
