// The requesters of a run without a window ("/Q"): messages go to standard
// error, every question is answered with No, Cancel or false, and there is
// no login.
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

}  // namespace velva::setup
