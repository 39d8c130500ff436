// Internal to platform/gfx: the one drawing state (current output, font, colours, mode)
// shared by the 2D primitives and the text renderer.
#pragma once

#include "platform/gfx/drawing.h"
#include "platform/gfx/internal.h"

namespace velva::gfx {

struct DrawingState {
  Pixmap target;  // pixels == nullptr: no current output
  Font* font = nullptr;
  Color front = 0xFFFFFF;
  Color back = 0;
  int mode = MODE_OPAQUE;
};

DrawingState& State();

}  // namespace velva::gfx
