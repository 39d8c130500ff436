// Stands in for Uninstall.exe at its end: leaves "~~uninst.bat" to delete this
// program's file and folder, starts it, and ends. Exit code 0 when the batch
// file was started.
#include "platform/os/program_path.h"
#include "uninstaller/cleanup_batch.h"

int main() {
  const bool started =
      velva::uninstaller::ScheduleOwnRemoval(velva::os::ProgramPath(), velva::os::ProgramFolder());
  return started ? 0 : 1;
}
