// Test doubles of the install actions: requesters with scripted answers that
// record what was asked, an installation sandbox, and the recorded calls of
// the elevation helper (fake_elevation.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/actions/install_session.h"
#include "setup_common/requesters.h"
#include "tests/setup_common/test_environment.h"

namespace velva::installer::testing {

class FakeRequesters : public setup::Requesters {
 public:
  bool yes = false;           // answer of AskYesNo
  bool replace = false;       // answer of FileVersionDialog
  bool loginSucceeds = false;
  std::vector<std::string> asked;      // every question and message, as "kind: title | text"
  std::vector<int64_t> progress;       // done values in order
  int64_t progressTotal = -1;

  void Message(const std::string& title, const std::string& text, setup::MessageIcon) override {
    asked.push_back("message: " + title + " | " + text);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    asked.push_back("yesno: " + title + " | " + text);
    return yes;
  }
  bool AskOkCancel(const std::string& title, const std::string& text) override {
    asked.push_back("okcancel: " + title + " | " + text);
    return false;
  }
  bool AdminLogin() override;
  bool FileVersionDialog(const std::string& newFile, const std::string& currentFile) override {
    asked.push_back("version: " + newFile + " | " + currentFile);
    return replace;
  }
  void Progress(int64_t done, int64_t total) override {
    progress.push_back(done);
    progressTotal = total;
  }
  void Flush() override {}
};

// What the fake elevation was asked to do; a login through FakeRequesters
// makes it active.
struct FakeElevation {
  bool active = false;
  std::vector<std::string> calls;  // "folder PATH", "write PATH", "copy SOURCE TARGET"
};
FakeElevation& Elevation();

inline bool FakeRequesters::AdminLogin() {
  asked.push_back("login");
  if (loginSucceeds) Elevation().active = true;
  return loginSucceeds;
}

inline bool NoAdminRights() { return false; }

}  // namespace velva::installer::testing
