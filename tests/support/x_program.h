// One of our programs started as a separate process under the test's X
// server: its windows found by title and clicked like a user would, its end
// awaited with its exit code. A program still running when the test ends is
// killed.
#pragma once

#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x_clicks.h"

extern char** environ;

namespace velva::testing {

class XProgram {
 public:
  XProgram() : display_(XOpenDisplay(nullptr)) {}
  ~XProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (display_) XCloseDisplay(display_);
  }
  XProgram(const XProgram&) = delete;
  XProgram& operator=(const XProgram&) = delete;

  bool HasDisplay() const { return display_ != nullptr; }

  // Starts `program` with `args` in the test's environment; false when it
  // could not be started.
  bool Start(const std::string& program, const std::vector<std::string>& args = {}) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
  }

  // Sends `signal` to the program while it runs.
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

  // The top-level window titled `title` once it is mapped (10 s at most), else 0.
  Window AwaitWindow(const std::string& title) {
    for (int i = 0; i < 200; ++i) {
      if (Window w = FindWindowNamed(display_, title)) {
        Pause(300);  // mapped; let it draw
        return w;
      }
      Pause(50);
    }
    return 0;
  }

  // The instance part of the window's class (WM_CLASS), "" when it has none.
  std::string WindowClass(Window w) {
    XClassHint hint{};
    if (!XGetClassHint(display_, w, &hint)) return "";
    const std::string name = hint.res_name ? hint.res_name : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
  }

  void ClickAt(Window w, int x, int y) {
    Click(display_, w, x, y);
    Pause(250);
  }

  // The exit code once the program ended within `seconds`, else -1;
  // `meanwhile` runs between the looks.
  int AwaitExit(int seconds, const std::function<void()>& meanwhile = {}) {
    int code = -1;
    AwaitCondition(seconds, [&] {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) != pid_) {
        if (meanwhile) meanwhile();
        return false;
      }
      pid_ = -1;
      code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    });
    return code;
  }

  // True once `done` holds, looked at every 100 ms for `seconds`.
  static bool AwaitCondition(int seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (done()) return true;
      Pause(100);
    }
    return false;
  }

  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  Display* display_ = nullptr;
  pid_t pid_ = -1;
};

}  // namespace velva::testing
