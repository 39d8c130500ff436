// Keeps Wine's desktop up for a whole test run: one hidden window on it until
// standard input reaches its end. Started by the test script with its output
// going nowhere, so no test's program starts the desktop process itself; a
// desktop process started by a test's program would hold that test's output
// pipe open until it ends, seconds to minutes later, and the test runner
// waits for the pipe.
#include <windows.h>

int main() {
  HWND window = CreateWindowExW(0, L"STATIC", L"velva desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
  }
  if (window != nullptr) DestroyWindow(window);
  return 0;
}
