// Which path components Windows opens as devices.
#include "platform/os/device_names.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceNames, DevicesInAnyCaseWithOrWithoutAnExtension) {
  // Matching ignores case, and a device name still counts when followed by one or more extensions,
  // or by spaces before the dot.
  for (const char* name : {"CON", "con", "Prn", "AUX", "nul", "NUL.txt", "nul.tar.gz", "aux .log", "COM1",
                           "com9.dat", "LPT0", "lpt5", "COM\xC2\xB9", "lpt\xC2\xB3.txt", "CONIN$", "conout$.x"})
    EXPECT_TRUE(velva::os::IsDeviceName(name)) << name;
}

TEST(DeviceNames, OrdinaryNamesThatLookAlike) {
  // Near misses stay ordinary: text added before the name or straight after it without a dot, a
  // missing or two-digit port number, and letters after the digit.
  for (const char* name : {"", "CONSOLE", "con_", "nul-", "xnul", "COM", "COM10", "LPT", "lpt1x", "COMa",
                           "COM\xC2\xB4", ".con", " con", "readme.txt", "AUX1", "con$"})
    EXPECT_FALSE(velva::os::IsDeviceName(name)) << name;
}

}  // namespace
