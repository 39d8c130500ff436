// The headless driver's script: one command a line, parsed in full before
// anything runs so that a bad line stops the run before the first frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velva::game {

enum class ScriptOp {
  Frames,      // frames N
  Advance,     // advance MS
  Move,        // move X Y
  Press,       // press / release: left button
  Release,
  RightPress,  // rpress / rrelease: right button
  RightRelease,
  Click,       // click X Y: move, press for one frame, release, one more frame
  RightClick,  // rclick X Y
  MenuChoice,  // menu ID
  Key,         // key NAME: a = the HostKey pressed ("key escape" is read as Escape)
  Escape,
  Close,
  Screenshot,  // screenshot PATH
  State,
  Fault,       // fault KIND
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Frames;
  int64_t a = 0, b = 0;  // numbers in the order written
  std::string text;      // PATH or KIND
  int32_t line = 0;      // 1-based line in the script
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." when the script is bad; empty when good
};

// Blank lines and lines starting with '#' are skipped. Numbers are decimal
// whole numbers; `frames` takes 0..1000000, `advance` 0..86400000 ms,
// coordinates -100000..100000, `menu` 0..2147483647. Key names (any case):
// ctrl+z, backspace, f1, f2, ctrl+q, escape.
ScriptParse ParseScript(const std::string& text);

}  // namespace velva::game
