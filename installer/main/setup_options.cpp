/*
 * Turns the arguments into SetupOptions by their first two characters; a later argument with the
 * same key overwrites an earlier one.
 */
#include "installer/main/setup_options.h"

#include <cctype>

#include "setup_common/ini_file.h"

namespace velva::installer {

namespace {

// The two leading characters, upper-cased, with "-" read as "/".
std::string OptionKey(const std::string& arg) {
  // "-p:x" gives "/P"; a one-character argument gives a one-character key that matches nothing.
  std::string key = arg.substr(0, 2);
  if (!key.empty() && key[0] == '-') key[0] = '/';
  for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Skips the key and the separator: "/P:folder" gives "folder", and three characters or fewer give
// an empty value.
std::string OptionValue(const std::string& arg) { return arg.size() > 3 ? arg.substr(3) : ""; }

}  // namespace

SetupOptions ParseSetupOptions(const std::vector<std::string>& args) {
  SetupOptions options;
  for (const std::string& arg : args) {
    if (arg.empty()) break;
    std::string key = OptionKey(arg);
    if (key == "/Q") options.quiet = true;
    if (key == "/P") options.installFolder = OptionValue(arg);
    if (key == "/S") options.startMenuFolder = OptionValue(arg);
    if (key == "/R") options.hooks.value = setup::ParseWholeNumber(OptionValue(arg));
  }
  return options;
}

}  // namespace velva::installer
