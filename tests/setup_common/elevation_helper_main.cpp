// The helper side of the elevation tests: what "install --elevation-helper" runs.
#include "setup_common/elevation.h"

int main() { return velva::setup::RunElevationHelper(); }
