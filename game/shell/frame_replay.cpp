/*
 * Runs a parsed headless script on a HeadlessHost and records one FrameHash per pass of the frame
 * loop: the frame sink supplies drawn frames and the rest sink supplies left-out ones.
 * ReplayFrames sets program start, idle saving and the seed before InitShell. Once InitShell has
 * run, it clears the clock and message hooks on every path, because the host they reach lives on
 * its stack.
 */
#include "game/shell/frame_replay.h"

#include <sstream>

#include "game/model/clock.h"
#include "game/model/deck.h"
#include "game/model/message.h"
#include "game/shell/headless_driver.h"
#include "game/shell/shell.h"

namespace velva::game {

namespace {

// The shell reads the clock and shows messages through the host, which ends with the replay.
void ForgetHost() {
  SetClockSource({});
  SetGameMessageSink({});
}

}  // namespace

uint64_t FrameHash(const uint32_t* pixels, int32_t width, int32_t height) {
  constexpr uint64_t OFFSET_BASIS = 14695981039346656037ull;
  constexpr uint64_t PRIME = 1099511628211ull;
  uint64_t hash = OFFSET_BASIS;
  // Non-positive sizes hash no pixels and return the offset basis; the product is taken in 64 bits
  // so large frames cannot overflow int.
  const int64_t count = width > 0 && height > 0 ? int64_t{width} * height : 0;
  for (int64_t i = 0; i < count; ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      // Low byte first: for 0xAABBGGRR the order is red, green, blue, alpha.
      hash ^= (pixels[i] >> shift) & 0xff;
      hash *= PRIME;
    }
  }
  return hash;
}

FrameReplay ReplayFrames(const std::string& script, uint64_t seed, bool idleSaving) {
  FrameReplay replay;
  const ScriptParse parse = ParseScript(script);
  if (!parse.error.empty()) {
    replay.error = parse.error;
    return replay;
  }
  ProgramStart();
  SetIdleSaving(idleSaving);
  SeedRandom(seed);
  HeadlessHost host;
  host.SetFrameSink([&replay](const uint32_t* pixels, int32_t width, int32_t height) {
    replay.frames.push_back(FrameHash(pixels, width, height));
  });
  host.SetRestSink([&replay] {
    ++replay.leftOut;
    // A left-out frame repeats the last hash, or 0 when nothing was presented yet, so frames keeps
    // one entry per pass of the loop.
    replay.frames.push_back(replay.frames.empty() ? 0 : replay.frames.back());
  });
  if (!InitShell(host)) {
    replay.error = "start-up failed";
    ForgetHost();
    return replay;
  }
  std::ostringstream out, err;
  // A nonzero result means a command failed, and whatever was written to err becomes the error.
  if (RunScript(parse.commands, host, out, err) != 0) replay.error = err.str();
  ShutdownShell();
  ForgetHost();
  return replay;
}

}  // namespace velva::game
