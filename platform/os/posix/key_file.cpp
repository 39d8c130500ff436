/*
 * Keeps a key file as a list of lines, each tagged when parsed with the group it falls under and,
 * for key lines, its trimmed key, so lookups and edits never parse the text again. Get, Set,
 * Remove and RemoveGroupIfEmpty read or edit that list in place, and Text joins it back, so lines
 * nobody touched come out byte for byte. SplitKeyFileList and JoinKeyFileList turn list values
 * into items and back.
 */
#include "platform/os/posix/key_file.h"

namespace velva::os {

namespace {

// Strips only spaces, tabs and carriage returns, so "\r\n" files still give clean keys and values
// while each stored line keeps its "\r"; all-blank text gives "".
std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Lines before the first header get the group "", and a header line is tagged with the group it
// opens, which RemoveGroupIfEmpty relies on.
KeyFileText::KeyFileText(std::string_view text) {
  std::string group;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    Line line{std::string(text.substr(start, end - start)), group, ""};
    std::string trimmed = Trim(line.text);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      group = trimmed.substr(1, trimmed.size() - 2);
      line.group = group;
    } else if (!trimmed.empty() && trimmed[0] != '#') {
      size_t equals = trimmed.find('=');
      // Only lines holding "=" get a key, so Get always finds "=" in any keyed line.
      if (equals != std::string::npos) line.key = Trim(std::string_view(trimmed).substr(0, equals));
    }
    lines_.push_back(std::move(line));
    // A final "\n" ends the loop without adding an empty line, so Text gives the input back; text
    // without a final newline gains one.
    start = end + 1;
  }
}

std::optional<std::string> KeyFileText::Get(std::string_view group, std::string_view key) const {
  for (const Line& line : lines_) {
    if (line.key.empty() || line.group != group || line.key != key) continue;
    return Trim(std::string_view(line.text).substr(line.text.find('=') + 1));
  }
  return std::nullopt;
}

void KeyFileText::Set(std::string_view group, std::string_view key, std::string_view value) {
  std::string text = std::string(key) + "=" + std::string(value);
  // The new key goes after the group's last non-blank line, so blank lines that part it from the
  // next group stay after it.
  size_t lastOfGroup = lines_.size();
  bool groupFound = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].group != group) continue;
    // An empty key never matches, so lines without a key, whose key is "", are never overwritten.
    if (lines_[i].key == key && !key.empty()) {
      lines_[i].text = text;
      return;
    }
    groupFound = true;
    if (!Trim(lines_[i].text).empty()) lastOfGroup = i;
  }
  if (!groupFound) {
    // A new group gets one blank line before it unless the list is empty or already ends blank;
    // that blank line is tagged with the previous group.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({"", lines_.back().group, ""});
    lines_.push_back({"[" + std::string(group) + "]", std::string(group), ""});
    lastOfGroup = lines_.size() - 1;
  }
  lines_.insert(lines_.begin() + long(lastOfGroup) + 1, Line{text, std::string(group), std::string(key)});
}

void KeyFileText::Remove(std::string_view group, std::string_view key) {
  // Every matching key line is dropped, not only the first.
  std::vector<Line> kept;
  for (Line& line : lines_)
    if (line.key.empty() || line.group != group || line.key != key) kept.push_back(std::move(line));
  lines_ = std::move(kept);
}

void KeyFileText::RemoveGroupIfEmpty(std::string_view group) {
  // header stays lines_.size() until the group's first header is seen; any other non-blank line of
  // the group ends the call with nothing removed.
  size_t header = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].group != group) continue;
    bool isHeader = Trim(lines_[i].text) == "[" + std::string(group) + "]";
    if (isHeader && header == lines_.size()) header = i;
    else if (!isHeader && !Trim(lines_[i].text).empty()) return;
  }
  if (header == lines_.size()) return;
  std::vector<Line> kept;
  for (size_t i = 0; i < lines_.size(); ++i) {
    // Example: "[A]", "x=1", "", "[B]", "" with B empty: the blank at index 2 sits just before
    // header index 3 and goes, as do both lines tagged B.
    bool blankBefore = i + 1 == header && Trim(lines_[i].text).empty();
    if (lines_[i].group != group && !blankBefore) kept.push_back(std::move(lines_[i]));
  }
  lines_ = std::move(kept);
}

std::string KeyFileText::Text() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + "\n";
  return out;
}

// Example: "a\;b;;c" gives "a;b" and "c"; a backslash before any other byte is kept as written.
std::vector<std::string> SplitKeyFileList(std::string_view value) {
  std::vector<std::string> items;
  std::string item;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == ';' || value[i + 1] == '\\')) {
      item += value[i + 1];
      ++i;
    } else if (value[i] == ';') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += value[i];
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

// Example: "a;b" and "c" give "a\;b;c;", which SplitKeyFileList turns back into the same items; no
// items give "".
std::string JoinKeyFileList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    for (char c : item) {
      if (c == ';' || c == '\\') out += '\\';
      out += c;
    }
    out += ';';
  }
  return out;
}

}  // namespace velva::os
