#include "setup_common/silent_requesters.h"

#include <iostream>

namespace velva::setup {

namespace {

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

SilentRequesters::SilentRequesters(std::ostream& err) : err_(err) {}

SilentRequesters::SilentRequesters() : err_(std::cerr) {}

void SilentRequesters::Message(const std::string& title, const std::string& text, MessageIcon) {
  std::string head = OneLine(title);
  while (!head.empty() && head.front() == ' ') head.erase(head.begin());
  err_ << (head.empty() ? "" : head + ": ") << OneLine(text) << "\n";
}

// A question nobody can see is declined; it is still told, so that a log of
// a silent run shows what was not done.
bool SilentRequesters::AskYesNo(const std::string& title, const std::string& text) {
  Message(title, text + " -> No", MessageIcon::Question);
  return false;
}

bool SilentRequesters::AskOkCancel(const std::string& title, const std::string& text) {
  Message(title, text + " -> Cancel", MessageIcon::Warning);
  return false;
}

bool SilentRequesters::AdminLogin() { return false; }

bool SilentRequesters::FileVersionDialog(const std::string& newFile, const std::string& currentFile) {
  err_ << "Replace " << OneLine(currentFile) << " with " << OneLine(newFile)
       << "? -> No: the existing file is kept\n";
  return false;
}

void SilentRequesters::Progress(int64_t, int64_t) {}

void SilentRequesters::Flush() {}

}  // namespace velva::setup
