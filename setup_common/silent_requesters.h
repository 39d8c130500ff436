// The requesters of a run without a window ("/Q"). Without a display every
// question takes the answer that changes nothing (No, Cancel, keep the file)
// and is told on standard error with its answer; messages go there too, and
// there is no login. With a display, silent mode's questions (the tasks'
// file-version and association questions, the already-running warning, the
// restart question) are asked in their windows all the same.
#pragma once

#include <ostream>

#include "setup_common/requesters.h"

namespace velva::setup {

class SilentRequesters : public Requesters {
 public:
  // Messages are written to `err` (std::cerr by default), one line each:
  // "title: text" with line feeds inside the text turned into spaces.
  explicit SilentRequesters(std::ostream& err);
  SilentRequesters();

  void Message(const std::string& title, const std::string& text, MessageIcon icon) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  bool AskOkCancel(const std::string& title, const std::string& text) override;
  bool AdminLogin() override;
  bool FileVersionDialog(const std::string& newFile, const std::string& currentFile) override;
  void Progress(int64_t done, int64_t total) override;
  void Flush() override;

 private:
  std::ostream& err_;
};

// "/Q" on a desktop: the questions go to `windows`, everything else (messages,
// the login, progress) is silent as above.
class QuietRequesters : public Requesters {
 public:
  QuietRequesters(Requesters& windows, std::ostream& err) : windows_(windows), silent_(err) {}

  void Message(const std::string& title, const std::string& text, MessageIcon icon) override {
    silent_.Message(title, text, icon);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    return windows_.AskYesNo(title, text);
  }
  bool AskOkCancel(const std::string& title, const std::string& text) override {
    return windows_.AskOkCancel(title, text);
  }
  bool AdminLogin() override { return silent_.AdminLogin(); }
  bool FileVersionDialog(const std::string& newFile, const std::string& currentFile) override {
    return windows_.FileVersionDialog(newFile, currentFile);
  }
  void Progress(int64_t, int64_t) override {}
  void Flush() override {}

 private:
  Requesters& windows_;
  SilentRequesters silent_;
};

}  // namespace velva::setup
