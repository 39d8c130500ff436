// When a frame can be left out: the table is at rest (no input since the last
// frames, nothing flying, turning, rising or fading) and the picture on screen
// is the one the frame would draw again. Owns that bookkeeping, not the frames.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/definitions.h"

namespace velva::game {

// What a frame reads besides the game state: the input as the shell stored
// it, and the date line it draws.
struct FrameInput {
  Point mouse;
  int32_t mouseLeft = 0, mouseRight = 0;
  bool cursorShown = false;
  bool visible = true;   // the window can be seen at all
  std::string dateLine;
};

// Frames that must still be drawn after the input stops changing and the
// table stops moving: a flight that lands shows in the next frame, and a
// game may act on the landing in the one after (cards freed, a pair checked).
constexpr int32_t SETTLING_FRAMES = 2;

class FrameRest {
 public:
  // After a frame was drawn: the input it read and whether, at its end,
  // nothing was moving (no flight, turn, label, fading button or click).
  void Drawn(const FrameInput& input, bool stillAfter);

  // Whether a frame with `input` would draw the same picture and change
  // nothing: no window event waits, the input is the one of the last
  // SETTLING_FRAMES frames, which all ended still, and the date line has not
  // moved on (it does not count while the window cannot be seen).
  bool MayLeaveOut(const FrameInput& input, bool eventWaiting) const;

  // Forgets everything: the next frame is drawn.
  void Reset() { *this = FrameRest{}; }

 private:
  FrameInput last_;
  int32_t stillFrames_ = 0;  // drawn frames in a row that ended still with the same input
};

}  // namespace velva::game
