// The helper side of the elevation tests: what "install --elevation-helper"
// runs (with the pipe's name after the option on Windows).
#include <string>
#include <vector>

#include "setup_common/elevation.h"

int main(int argc, char** argv) {
  return velva::setup::RunElevationHelper(std::vector<std::string>(argv + 1, argv + argc));
}
