/*
 * Parses a script line by line against a table of command words, each giving its number of
 * whole-number arguments or one text argument and their allowed range. The first bad line ends the
 * parse with no commands. Key lines get a second pass that turns the name into a HostKey value or
 * an Escape command.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "game/shell/game_host.h"

namespace velva::game {

namespace {

// low and high bound every number argument of the command; rows without numbers leave both 0.
struct Syntax {
  const char* word;
  ScriptOp op;
  int numbers;     // whole-number arguments
  bool takesText;  // one text argument (the rest of the line)
  int64_t low, high;
};

constexpr int64_t COORD = 100000;

const Syntax kSyntax[] = {
    {"frames", ScriptOp::Frames, 1, false, 0, 1000000},
    {"advance", ScriptOp::Advance, 1, false, 0, 86400000},
    {"move", ScriptOp::Move, 2, false, -COORD, COORD},
    {"press", ScriptOp::Press, 0, false, 0, 0},
    {"release", ScriptOp::Release, 0, false, 0, 0},
    {"rpress", ScriptOp::RightPress, 0, false, 0, 0},
    {"rrelease", ScriptOp::RightRelease, 0, false, 0, 0},
    {"click", ScriptOp::Click, 2, false, -COORD, COORD},
    {"rclick", ScriptOp::RightClick, 2, false, -COORD, COORD},
    {"menu", ScriptOp::MenuChoice, 1, false, 0, 2147483647},
    {"key", ScriptOp::Key, 0, true, 0, 0},
    {"escape", ScriptOp::Escape, 0, false, 0, 0},
    {"close", ScriptOp::Close, 0, false, 0, 0},
    {"screenshot", ScriptOp::Screenshot, 0, true, 0, 0},
    {"state", ScriptOp::State, 0, false, 0, 0},
    {"fault", ScriptOp::Fault, 0, true, 0, 0},
};

// Strips spaces, tabs and carriage returns at both ends, so scripts with CRLF line ends parse; an
// all-blank string gives "".
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

bool ParseNumber(const std::string& word, int64_t low, int64_t high, int64_t& out) {
  const char* end = word.data() + word.size();
  // from_chars takes a leading minus but no '+'. ptr == end rejects trailing text such as "12x",
  // and a value that overflows sets ec.
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// Fills `command` from the words after the command word; returns an error text or "".
std::string ParseArguments(const Syntax& syntax, std::istringstream& words, const std::string& rest,
                           ScriptCommand& command) {
  // A text argument is the whole trimmed rest of the line, spaces included, so "screenshot my
  // shot.png" keeps the path "my shot.png".
  if (syntax.takesText) {
    if (rest.empty()) return std::string("'") + syntax.word + "' needs an argument";
    command.text = rest;
    return "";
  }
  // Numbers fill a, then b, in the order written: "move 5 -3" gives a=5, b=-3.
  int64_t* slots[2] = {&command.a, &command.b};
  for (int i = 0; i < syntax.numbers; ++i) {
    std::string word;
    if (!(words >> word)) return std::string("'") + syntax.word + "' needs " +
                                 std::to_string(syntax.numbers) + " number(s)";
    if (!ParseNumber(word, syntax.low, syntax.high, *slots[i])) {
      return "bad number '" + word + "' (allowed " + std::to_string(syntax.low) + ".." +
             std::to_string(syntax.high) + ")";
    }
  }
  std::string extra;
  // Any word left after the expected numbers fails the line, e.g. "frames 3 4" reports "unexpected
  // '4'".
  if (words >> extra) return "unexpected '" + extra + "'";
  return "";
}

struct KeyName {
  const char* name;
  HostKey key;
};

const KeyName kKeys[] = {
    {"ctrl+z", HostKey::CtrlZ}, {"backspace", HostKey::Backspace}, {"f1", HostKey::F1},
    {"f2", HostKey::F2},        {"ctrl+q", HostKey::CtrlQ},
};

// `key NAME` becomes a Key command, or Escape for "escape".
std::string ParseKey(ScriptCommand& command) {
  // Compares in lower case, so "F1" and "Ctrl+Z" match; the error still quotes the name as
  // written.
  std::string name = command.text;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "escape") {
    command.op = ScriptOp::Escape;
    return "";
  }
  for (const KeyName& key : kKeys) {
    if (name != key.name) continue;
    command.a = static_cast<int64_t>(key.key);
    return "";
  }
  return "unknown key '" + command.text + "' (ctrl+z, backspace, f1, f2, ctrl+q or escape)";
}

std::string ParseLine(const std::string& line, ScriptCommand& command) {
  std::istringstream words(line);
  std::string word;
  words >> word;
  for (const Syntax& syntax : kSyntax) {
    if (word != syntax.word) continue;
    command.op = syntax.op;
    // The line is already trimmed and starts with the command word, so cutting that many
    // characters leaves only the arguments.
    const std::string rest = Trim(line.substr(word.size()));
    const std::string error = ParseArguments(syntax, words, rest, command);
    return error.empty() && syntax.op == ScriptOp::Key ? ParseKey(command) : error;
  }
  return "unknown command '" + word + "'";
}

}  // namespace

ScriptParse ParseScript(const std::string& text) {
  ScriptParse result;
  std::istringstream lines(text);
  std::string raw;
  int32_t number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    const std::string line = Trim(raw);
    // Skipped blank and comment lines still count, so an error names the line as it stands in the
    // file.
    if (line.empty() || line[0] == '#') continue;
    ScriptCommand command;
    command.line = number;
    const std::string error = ParseLine(line, command);
    if (!error.empty()) {
      result.error = "line " + std::to_string(number) + ": " + error;
      // A bad line discards every command parsed so far, so nothing of a bad script runs.
      result.commands.clear();
      return result;
    }
    result.commands.push_back(command);
  }
  return result;
}

}  // namespace velva::game
