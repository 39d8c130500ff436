/*
 * Converts between UTF-8 and UTF-16 by calling each system conversion twice: first with no buffer
 * to learn the length, then into a string of exactly that size.
 */
#include "platform/os/windows/wide_text.h"

#include "platform/os/windows/windows_api.h"

namespace velva::os {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// A null pointer gives an empty string instead of reaching the wstring constructor.
std::string Utf8(const wchar_t* text) { return text == nullptr ? std::string() : Utf8(std::wstring(text)); }

}  // namespace velva::os
