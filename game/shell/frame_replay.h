// Replays a headless script and fingerprints every frame the shell presents:
// the check that a change to the game or its drawing leaves every frame the
// player sees as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velva::game {

// FNV-1a (64 bit) of the width x height pixels (0xAABBGGRR), taken byte by
// byte in the order red, green, blue, alpha of each pixel, row by row.
uint64_t FrameHash(const uint32_t* pixels, int32_t width, int32_t height);

struct FrameReplay {
  // FrameHash of the picture on screen after each pass of the frame loop, in
  // order: a presented frame, or with idle saving the last one again for a
  // frame left out.
  std::vector<uint64_t> frames;
  int32_t leftOut = 0;  // frames left out at rest (idle saving only)
  std::string error;    // empty when the script ran to its end without a failed command
};

// The whole headless run of docs/automation.md with `script` (the text of a
// script) and the random generator seeded with `seed`: program start, start-up
// on a HeadlessHost, the commands, the shutdown. It reads and writes the
// preferences file of the current folder, so run it in an empty folder for
// frames that repeat. `state` lines are dropped. A bad script runs nothing
// and gives its error; a failed start-up gives "start-up failed". `idleSaving`
// runs the shell as the window does, leaving out frames at rest.
FrameReplay ReplayFrames(const std::string& script, uint64_t seed, bool idleSaving = false);

}  // namespace velva::game
