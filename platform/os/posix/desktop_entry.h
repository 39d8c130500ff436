// Shortcuts on this desktop: freedesktop ".desktop" entries (the Desktop
// Entry standard). An entry starts a program (Type=Application) or opens an
// address (Type=Link). Every value is escaped as that standard asks,
// so names, paths and arguments holding spaces, quotes, "%", "$" or "\"
// arrive unchanged, and every written entry passes desktop-file-validate.
#pragma once

#include <string>
#include <vector>

namespace velva::os {

struct DesktopEntry {
  enum class Kind { Application, Link };
  Kind kind = Kind::Application;
  std::string name;                   // shown name
  std::vector<std::string> command;   // Application: absolute program path, then one item per argument
  std::string fileArgument;           // "" or a field code such as "%f" put after the command
  std::string workingFolder;          // Path; "" for none
  std::string url;                    // Link: the address
  std::string icon;                   // absolute picture path or icon-theme name; "" for none
  std::string comment;
  std::vector<std::string> mimeTypes;  // types the program opens
  std::vector<std::string> categories; // Application: menu categories ("Game", "CardGame")
  std::string startupWMClass;          // Application: the class of the program's windows; "" unknown
  bool noDisplay = false;              // kept out of menus (entries that only serve file types)
};

// The menu categories of a ";"-separated list: blanks around each dropped,
// empty items and items with other characters than letters, digits, "-" and
// "_" left out (a category is a registered name, or "X-" and a name).
std::vector<std::string> DesktopCategories(const std::string& list);

// One argument of Exec in the standard's quoting: quoted when it holds
// a reserved character (or is empty), with "\", "\"", "`" and "$" escaped
// inside the quotes, and "%" doubled. The string escapes of the file are
// applied afterwards by FormatDesktopEntry.
std::string QuoteExecArgument(const std::string& argument);

// A value in the file's string escapes: "\" as "\\", line feed "\n", tab
// "\t", carriage return "\r", a leading space "\s"; other control characters
// and malformed UTF-8 become U+FFFD.
std::string EscapeDesktopValue(const std::string& value);

// The whole file text, group "[Desktop Entry]".
std::string FormatDesktopEntry(const DesktopEntry& entry);

// Writes the entry to path (replacing a file there, never following a link)
// with its execute bits set, as desktops require before they trust and start
// an entry. False when it could not be written.
bool WriteDesktopEntry(const std::string& path, const DesktopEntry& entry);

// The icon an entry should show for an icon request: a picture file that
// desktops draw (.png, .svg, .svgz, .xpm, .ico, .bmp) by its path; for any
// other file (a program) its own picture beside it, the file name with one of
// those extensions in place of its own (tried as spelled, then lower-cased);
// else the theme's generic icon for programs (or for addresses when
// forAddress is set).
std::string DesktopIconFor(const std::string& iconFile, bool forAddress);

}  // namespace velva::os
