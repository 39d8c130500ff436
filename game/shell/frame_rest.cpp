/*
 * Decides whether the frame loop may skip drawing, by counting drawn frames in a row that ended
 * still with unchanged input and comparing the next input with the last one.
 */
#include "game/shell/frame_rest.h"

namespace velva::game {

namespace {

// The input a game and the screen buttons read (the date line apart).
bool SameInput(const FrameInput& a, const FrameInput& b) {
  return a.mouse.x == b.mouse.x && a.mouse.y == b.mouse.y && a.mouseLeft == b.mouseLeft &&
         a.mouseRight == b.mouseRight && a.cursorShown == b.cursorShown && a.visible == b.visible;
}

}  // namespace

void FrameRest::Drawn(const FrameInput& input, bool stillAfter) {
  if (!stillAfter) {
    stillFrames_ = 0;
  } else {
    // A change of input restarts the count at 1; three still frames with the same input count 1,
    // 2, 3, and MayLeaveOut allows skipping from the second.
    stillFrames_ = SameInput(input, last_) && stillFrames_ > 0 ? stillFrames_ + 1 : 1;
  }
  last_ = input;
}

bool FrameRest::MayLeaveOut(const FrameInput& input, bool eventWaiting) const {
  if (eventWaiting || stillFrames_ < SETTLING_FRAMES || !SameInput(input, last_)) return false;
  // The date line only counts while the window can be seen.
  return !input.visible || input.dateLine == last_.dateLine;
}

}  // namespace velva::game
