// install: the setup program. Its package travels appended to this file.
#include <iostream>
#include <string>
#include <vector>

#include "installer/main/install_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return velva::installer::RunInstallProgram(args, std::cout, std::cerr);
}
