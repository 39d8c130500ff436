/*
 * Matches one path component against the Windows device names, ignoring case, extension and the
 * spaces before it.
 */
#include "platform/os/device_names.h"

#include <array>
#include <cctype>

namespace velva::os {

namespace {

// Compares case-blind; upper must already be upper case.
bool SameLetters(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  return true;
}

// "1".."9", "0", or a superscript one, two or three in UTF-8.
bool IsPortNumber(std::string_view digit) {
  if (digit.size() == 1) return digit[0] >= '0' && digit[0] <= '9';
  return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

bool IsDeviceName(std::string_view component) {
  // Only the text before the first dot counts, so "con.tar.gz" is a device.
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view name : kNames)
    if (SameLetters(base, name)) return true;
  // COM and LPT need one port digit after them; "COM12" fails, since its suffix is two bytes.
  if (base.size() < 4) return false;
  const std::string_view prefix = base.substr(0, 3);
  return (SameLetters(prefix, "COM") || SameLetters(prefix, "LPT")) && IsPortNumber(base.substr(3));
}

}  // namespace velva::os
