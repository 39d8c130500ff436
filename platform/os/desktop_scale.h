// The scale the desktop asks programs to draw at, as it announces it in the
// environment of the programs it starts (GDK_SCALE, QT_SCALE_FACTOR). Only
// reads; what the values mean is the caller's.
#pragma once

#include <optional>
#include <string>

namespace velva::os {

struct DesktopScaleVariables {
  std::optional<std::string> gdkScale;       // GDK_SCALE; nullopt when not set
  std::optional<std::string> qtScaleFactor;  // QT_SCALE_FACTOR; nullopt when not set
};

// The two variables as they are now, unchecked (an empty value is "set").
DesktopScaleVariables ReadDesktopScaleVariables();

}  // namespace velva::os
