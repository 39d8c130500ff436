#include "platform/os/shortcuts.h"

#include <cctype>

namespace velva::os {

// A scheme is letters, digits, "+", "-" and "." after a first letter; one
// letter before ":" is a drive ("C:\..."), not a scheme.
bool IsAddressTarget(const std::string& target) {
  if (target.rfind("www.", 0) == 0) return true;
  size_t colon = target.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(target[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return std::isalpha(static_cast<unsigned char>(target[0])) != 0;
}

}  // namespace velva::os
