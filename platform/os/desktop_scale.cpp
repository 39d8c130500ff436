/*
 * Reads both variables through EnvironmentVariable and returns them unchanged.
 */
#include "platform/os/desktop_scale.h"

#include "platform/os/environment.h"

namespace velva::os {

DesktopScaleVariables ReadDesktopScaleVariables() {
  return {EnvironmentVariable("GDK_SCALE"), EnvironmentVariable("QT_SCALE_FACTOR")};
}

}  // namespace velva::os
