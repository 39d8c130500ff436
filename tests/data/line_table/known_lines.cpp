// A small program for the line table tool's tests, built with the mingw cross
// compiler. The tests look for the marked lines.
#include <cstdio>

extern "C" [[gnu::noinline]] int Tripled(int value) {
  return value * 3;  // known line: Tripled
}

extern "C" [[gnu::noinline]] int Halved(int value) {
  return value / 2;  // known line: Halved
}

int main(int argc, char**) {
  std::printf("%d\n", Tripled(argc) + Halved(argc));
  return 0;
}
