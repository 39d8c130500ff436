// A helper process that runs with the administrator's rights and does file
// operations for this one, over a small length-prefixed protocol
// (helper_protocol.h).
// POSIX: it is started through "su" on a pseudo-terminal: su asks for the
// password there, this side writes it, and once the helper has put the
// terminal into raw mode the two talk over it. The password is never an
// argument or an environment variable.
// Windows: the system asks itself (the consent or credentials prompt of an
// elevation, ShellExecuteExW with the verb "runas"); no account or password
// is used. The helper gets the name of a named pipe this side made (random
// name, open to this user and the administrators only, one instance) and
// connects to it; a client that is not the started process is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velva::os {

enum class HelperStart { Accepted, Refused, Failed };

// Starts `program` with `arguments` with the administrator's rights through
// the system's own prompt. Accepted: `process` holds a handle of the started
// process, which the helper keeps and closes. Refused: the user declined the
// prompt. Failed: the program could not be started. Windows only; tests
// replace the prompt with a plain start or a refusal.
using ElevatedStarter = std::function<HelperStart(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  intptr_t& process)>;

struct HelperLaunch {
  std::string suProgram = "/bin/su";     // asks for the password on its terminal (POSIX)
  std::string user;                      // the account to run as (POSIX)
  std::string helperProgram;             // absolute path of the helper program
  std::vector<std::string> helperArguments;
  int timeoutMs = 30000;                 // for su's answer and the helper's start
  // Windows: how the helper is started elevated; empty = the system's prompt.
  // The pipe's name is appended to helperArguments.
  ElevatedStarter elevatedStart;
};

// What a removal request takes away: one file, an empty folder, or a folder
// with everything in it (never through a symbolic link).
enum class HelperRemoval { File, EmptyFolder, Tree };

// True where starting the helper needs an account and a password from the
// user (su); false where the system's own prompt asks (Windows).
bool HelperNeedsPassword();

class PrivilegedHelper {
 public:
  ~PrivilegedHelper();
  PrivilegedHelper(const PrivilegedHelper&) = delete;
  PrivilegedHelper& operator=(const PrivilegedHelper&) = delete;

  // Starts the helper as `launch` says; `password` answers su's prompt (the
  // caller clears its copy; ours is cleared here; unused on Windows).
  // Returns the running helper, or nullptr with `outcome` Refused (su said
  // no, the prompt was declined) or Failed (no terminal, no su, no pipe,
  // time-out, the helper did not answer or was not the process started).
  static std::unique_ptr<PrivilegedHelper> Start(const HelperLaunch& launch,
                                                 std::string_view password,
                                                 HelperStart& outcome);

  // Each is false when the helper refused or is gone.
  bool EnsureFolder(const std::string& folder);
  bool WriteFile(const std::string& path, std::string_view data);
  // Removes `relative` inside `folder` with the safe removal service (the
  // name may not leave the folder or cross a link); true when it is gone.
  bool Remove(HelperRemoval kind, const std::string& folder, const std::string& relative);

  // Ends the helper (asks it to quit, closes the channel, waits briefly).
  void Stop();

 private:
  PrivilegedHelper(intptr_t channel, intptr_t process) : channel_(channel), process_(process) {}
  bool Request(char op, std::string_view first, std::string_view second);
  // The backend's byte moving; false when the channel is gone.
  bool Send(const void* data, size_t size);
  bool Receive(void* data, size_t size);
  void Close();  // closes the channel and ends the process

  intptr_t channel_ = -1;  // su's terminal, or the pipe
  intptr_t process_ = -1;  // su's process id, or the helper's process handle
};

// Largest request a helper accepts (bytes of one argument).
inline constexpr size_t kMaxHelperArgument = size_t{256} << 20;

// The helper's side, run by the helper program until the requests end.
// `channel` is "" on POSIX (the terminal on standard input, switched to raw
// mode) and the pipe's name on Windows. Folders are made with their parents;
// files replace their target through a temporary file beside it; a symbolic
// link as the target is refused; removals go through the safe removal
// service. Returns the exit code (0 after an orderly end, 1 when the channel
// could not be used).
int ServePrivilegedRequests(const std::string& channel = "");

}  // namespace velva::os
