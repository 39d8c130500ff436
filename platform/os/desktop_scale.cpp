#include "platform/os/desktop_scale.h"

#include <cstdlib>

namespace velva::os {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace

DesktopScaleVariables ReadDesktopScaleVariables() {
  return {Variable("GDK_SCALE"), Variable("QT_SCALE_FACTOR")};
}

}  // namespace velva::os
