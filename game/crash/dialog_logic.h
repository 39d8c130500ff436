// What each event of the error dialog does, apart from the window: the buttons
// "&End", "&Send email", "&Continue", a close of the dialog and a close of the
// game window.
#pragma once

namespace velva::game {

enum class DialogEvent {
  EndPressed,
  SendMailPressed,
  ContinuePressed,
  DialogClosed,      // the dialog's own close request
  MainWindowClosed,  // a close request of the game window
};

enum class DialogResult {
  Waiting,   // keep the dialog open
  Continue,  // close it and go on after the failed step
  End,       // end the program at once, saving nothing
};

struct DialogDecision {
  bool openMail = false;  // hand the mail link to the mail program
  DialogResult result = DialogResult::Waiting;
};

DialogDecision DecideDialogEvent(DialogEvent event);

}  // namespace velva::game
