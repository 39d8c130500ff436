/*
 * Maps each dialog event to whether to open the mail link and whether to end, continue or keep
 * waiting.
 */
#include "game/crash/dialog_logic.h"

namespace velva::game {

DialogDecision DecideDialogEvent(DialogEvent event) {
  switch (event) {
    case DialogEvent::EndPressed:
    case DialogEvent::MainWindowClosed:
      return {false, DialogResult::End};
    case DialogEvent::SendMailPressed:
      return {true, DialogResult::Waiting};
    case DialogEvent::ContinuePressed:
    case DialogEvent::DialogClosed:
      return {false, DialogResult::Continue};
  }
  // Only an unnamed event value gets here; the dialog stays open.
  return {false, DialogResult::Waiting};
}

}  // namespace velva::game
