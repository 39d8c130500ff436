// dvpack: builds install packages and self-extracting installers.
#include <iostream>

#include "tools/pack/dvpack_cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return velva::pack::RunDvpack(args, std::cout, std::cerr);
}
