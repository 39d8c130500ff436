// A run without a window: every message is one line on the error stream,
// every question is declined (and says so), no login, no file replaced.
#include "setup_common/silent_requesters.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace velva::setup;

namespace {

TEST(SilentRequesters, MessagesAreLinesAndQuestionsAreDeclined) {
  std::ostringstream err;
  SilentRequesters ui(err);
  ui.Message(" Error - Copy File", "Copying file(s) failed.", MessageIcon::Error);
  EXPECT_FALSE(ui.AskYesNo("Associate File Extension", "Associate '*.vdk'  with the program?"));
  EXPECT_FALSE(ui.AskOkCancel("Drovanix - Warning", "Close Program 'Velvadeck' first!\nThen press OK!"));
  EXPECT_FALSE(ui.AdminLogin());
  EXPECT_FALSE(ui.FileVersionDialog("/tmp/setup/new.dll", "/opt/Tool/new.dll"));
  ui.Progress(10, 100);
  ui.Flush();
  EXPECT_EQ(err.str(),
            "Error - Copy File: Copying file(s) failed.\n"
            "Associate File Extension: Associate '*.vdk'  with the program? -> No\n"
            "Drovanix - Warning: Close Program 'Velvadeck' first! Then press OK! -> Cancel\n"
            "Replace /opt/Tool/new.dll with /tmp/setup/new.dll? -> No: the existing file is kept\n");
}

}  // namespace
