/*
 * Checks DecideDialogEvent's mapping from each crash dialog event to whether the mail link opens
 * and what result the dialog gives. Only SendMailPressed opens mail, and it keeps the dialog
 * waiting. Closing the dialog continues, while closing the main window ends.
 */
#include "game/crash/dialog_logic.h"

#include <gtest/gtest.h>

using namespace velva::game;

namespace {

TEST(CrashDialogLogic, EachEventHasItsOutcome) {
  struct Case {
    DialogEvent event;
    bool openMail;
    DialogResult result;
  };
  const Case cases[] = {
      {DialogEvent::EndPressed, false, DialogResult::End},
      {DialogEvent::SendMailPressed, true, DialogResult::Waiting},
      {DialogEvent::ContinuePressed, false, DialogResult::Continue},
      {DialogEvent::DialogClosed, false, DialogResult::Continue},
      {DialogEvent::MainWindowClosed, false, DialogResult::End},
  };
  for (const Case& c : cases) {
    DialogDecision decision = DecideDialogEvent(c.event);
    EXPECT_EQ(decision.openMail, c.openMail) << static_cast<int>(c.event);
    EXPECT_EQ(decision.result, c.result) << static_cast<int>(c.event);
  }
}

}  // namespace
