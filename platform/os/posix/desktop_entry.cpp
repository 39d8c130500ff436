/*
 * Produces and writes freedesktop ".desktop" entry text. FormatDesktopEntry assembles the lines,
 * passing each value through EscapeDesktopValue. Exec is built in two layers: each argument is
 * quoted by QuoteExecArgument, then the joined value gets the file's string escapes. Utf8Length
 * checks every multibyte sequence so malformed bytes become U+FFFD. DesktopIconFor chooses either
 * an existing picture path or a theme icon name.
 */
#include "platform/os/file_replacement.h"
#include "platform/os/posix/desktop_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/os/file_changes.h"

namespace velva::os {

namespace {

// Any of these bytes in an Exec argument forces it into double quotes.
constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";

// Length of the well-formed UTF-8 sequence at text[i], 0 when malformed.
size_t Utf8Length(const std::string& text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  // The lead byte sets the length: 0xC3 (110xxxxx) gives 2. A continuation byte or 0xF8 and above
  // gives 0.
  size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // 0x7F >> length keeps the lead byte's payload bits: 5 bits for 2-byte sequences, 4 for 3-byte,
  // 3 for 4-byte.
  uint32_t code = length == 1 ? c : c & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, values past U+10FFFF and surrogates are refused: C0 80 decodes to 0, below
  // 0x80, so it counts as malformed.
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool HasPictureExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  // A dot inside a folder name, as in "/a.b/c", is not treated as an extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = Lower(path.substr(dot));
  return ext == ".png" || ext == ".svg" || ext == ".svgz" || ext == ".xpm" || ext == ".ico" || ext == ".bmp";
}

void AddLine(std::string& out, const char* key, const std::string& value) {
  if (!value.empty()) out += std::string(key) + "=" + EscapeDesktopValue(value) + "\n";
}

std::string ExecValue(const DesktopEntry& entry) {
  std::string exec;
  for (const std::string& argument : entry.command) {
    if (!exec.empty()) exec += ' ';
    exec += QuoteExecArgument(argument);
  }
  if (!entry.fileArgument.empty()) exec += " " + entry.fileArgument;
  return exec;
}

// "a;b;" for a list value, each item with ";" escaped.
std::string ListValue(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    // Escapes ";" inside an item so it is not read as the list separator: "a;b" becomes "a\;b;".
    for (char c : item) out += c == ';' ? std::string("\\;") : std::string(1, c);
    out += ';';
  }
  return out;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsCategoryName(const std::string& name) {
  for (char c : name) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '-' && c != '_') return false;
  }
  return true;
}

}  // namespace

std::string QuoteExecArgument(const std::string& argument) {
  std::string doubled;
  for (char c : argument) doubled += c == '%' ? std::string("%%") : std::string(1, c);
  // "%" is doubled first so a literal percent sign is never read as a field code. "50%" comes out
  // as "50%%" unquoted, while "a b" and "" come out quoted.
  if (!argument.empty() && argument.find_first_of(kReserved) == std::string::npos) return doubled;
  std::string quoted = "\"";
  for (char c : doubled) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string EscapeDesktopValue(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size();) {
    size_t length = Utf8Length(value, i);
    char c = value[i];
    if (length == 0) {
      // A malformed byte is replaced and skipped on its own, so the next byte is examined afresh.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(value, i, length);
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == ' ' && out.empty()) {
      out += "\\s";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
    i += length;
  }
  return out;
}

std::vector<std::string> DesktopCategories(const std::string& list) {
  std::vector<std::string> categories;
  size_t start = 0;
  // "<=" makes the loop visit the piece after the last ";" as well. "Game; CardGame;;X y" gives
  // {"Game", "CardGame"}, because "X y" holds a blank.
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = TrimBlanks(list.substr(start, end - start));
    if (!item.empty() && IsCategoryName(item)) categories.push_back(item);
    start = end + 1;
  }
  return categories;
}

std::string FormatDesktopEntry(const DesktopEntry& entry) {
  bool link = entry.kind == DesktopEntry::Kind::Link;
  std::string out = "[Desktop Entry]\nVersion=1.0\n";
  out += link ? "Type=Link\n" : "Type=Application\n";
  // An empty name is written as "?" so the entry always has a Name line.
  out += "Name=" + EscapeDesktopValue(entry.name.empty() ? std::string("?") : entry.name) + "\n";
  AddLine(out, "Comment", entry.comment);
  if (link) {
    out += "URL=" + EscapeDesktopValue(entry.url) + "\n";
  } else {
    // The argument a\b is quoted to "a\\b" by QuoteExecArgument, then written as "a\\\\b" once the
    // string escapes are applied.
    out += "Exec=" + EscapeDesktopValue(ExecValue(entry)) + "\n";
    AddLine(out, "Path", entry.workingFolder);
  }
  AddLine(out, "Icon", entry.icon);
  if (!link && !entry.mimeTypes.empty()) out += "MimeType=" + EscapeDesktopValue(ListValue(entry.mimeTypes)) + "\n";
  if (!link && !entry.categories.empty()) out += "Categories=" + EscapeDesktopValue(ListValue(entry.categories)) + "\n";
  if (!link) AddLine(out, "StartupWMClass", entry.startupWMClass);
  if (entry.noDisplay) out += "NoDisplay=true\n";
  return out;
}

bool WriteDesktopEntry(const std::string& path, const DesktopEntry& entry) {
  return ReplaceFile(path, FormatDesktopEntry(entry), NewFileAccess::InstalledProgram, TemporaryName::Unique);
}

std::string DesktopIconFor(const std::string& iconFile, bool forAddress) {
  // Only absolute paths are looked at; a relative path or "" falls through to a theme icon.
  if (!iconFile.empty() && iconFile[0] == '/') {
    if (HasPictureExtension(iconFile) && RegularFileSize(iconFile) > 0) return iconFile;
    size_t slash = iconFile.rfind('/');
    size_t dot = iconFile.rfind('.');
    // A dot before the last slash is not an extension, so the whole path then serves as the stem.
    std::string stem = dot == std::string::npos || dot < slash ? iconFile : iconFile.substr(0, dot);
    std::string folder = stem.substr(0, slash + 1);
    // "/opt/g/Game.exe" tries /opt/g/Game.png, .svg and .xpm, then /opt/g/game.png, .svg and .xpm,
    // and takes the first one that is non-empty.
    for (const std::string& base : {stem, folder + Lower(stem.substr(slash + 1))})
      for (const char* ext : {".png", ".svg", ".xpm"})
        if (RegularFileSize(base + ext) > 0) return base + ext;
  }
  return forAddress ? "text-html" : "application-x-executable";
}

}  // namespace velva::os
