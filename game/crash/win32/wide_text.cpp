/*
 * Converts UTF-8 to UTF-16 with two MultiByteToWideChar calls: the first measures the result, the
 * second fills it.
 */
#include "game/crash/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace velva::game {

std::wstring WideFromUtf8(std::string_view text) {
  // Empty input, or input too long for the int length argument, gives an empty string, as does a
  // failed measure.
  if (text.empty() || text.size() > INT_MAX) return std::wstring();
  const int length = static_cast<int>(text.size());
  int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (wide <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), wide);
  return out;
}

}  // namespace velva::game
