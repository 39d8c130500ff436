// The text of freedesktop key files (mimeapps.list, ".desktop" entries):
// "[group]" lines, "key=value" lines and "#" comments. Changes touch only the
// lines they concern; every other line stays as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velva::os {

class KeyFileText {
 public:
  // Any text is accepted; lines it does not understand are kept as they are.
  explicit KeyFileText(std::string_view text);

  // The value of the first "key=value" line of group (names compare exactly,
  // blanks around "=" ignored; the value is returned as written).
  std::optional<std::string> Get(std::string_view group, std::string_view key) const;

  // Replaces the first such line, else adds one after the group's last
  // line, else adds the group at the end.
  void Set(std::string_view group, std::string_view key, std::string_view value);

  // Removes every line of that key in group.
  void Remove(std::string_view group, std::string_view key);

  // Removes the group when nothing but blank lines is left in it, together
  // with the blank line before its header.
  void RemoveGroupIfEmpty(std::string_view group);

  // The text with "\n" after every line.
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    std::string group;  // the group the line belongs to
    std::string key;    // key lines only
  };
  std::vector<Line> lines_;
};

// Items of a ";"-separated list value ("\;" stands for ";" and "\\" for "\"
// inside an item); empty items are dropped.
std::vector<std::string> SplitKeyFileList(std::string_view value);
// The items joined, each followed by ";", with ";" and "\" escaped.
std::string JoinKeyFileList(const std::vector<std::string>& items);

}  // namespace velva::os
