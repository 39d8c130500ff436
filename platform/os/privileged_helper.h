// A helper process that runs as another account and does file operations
// for this one. It is started through "su" on a pseudo-terminal: su asks for
// the password there, this side writes it, and once the helper has put the
// terminal into raw mode the two talk a small length-prefixed protocol over
// it. The password is never an argument or an environment variable.
// On Windows there is no helper process: Start logs the account on
// (LogonUserW) and this process impersonates it (ImpersonateLoggedOnUser) on
// the calling thread until Stop, and the requests are done here with its
// rights; the launch's programs are not used there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velva::os {

struct HelperLaunch {
  std::string suProgram = "/bin/su";     // asks for the password on its terminal
  std::string user;                      // the account to run as
  std::string helperProgram;             // absolute path started by su
  std::vector<std::string> helperArguments;
  int timeoutMs = 30000;                 // for su's answer and the helper's start
};

enum class HelperStart { Accepted, Refused, Failed };

// What a removal request takes away: one file, an empty folder, or a folder
// with everything in it (never through a symbolic link).
enum class HelperRemoval { File, EmptyFolder, Tree };

class PrivilegedHelper {
 public:
  ~PrivilegedHelper();
  PrivilegedHelper(const PrivilegedHelper&) = delete;
  PrivilegedHelper& operator=(const PrivilegedHelper&) = delete;

  // Starts su with `launch` on a new pseudo-terminal and answers its password
  // prompt with `password` (the caller clears its copy; ours is cleared here).
  // Returns the running helper, or nullptr with `outcome` Refused (su said no)
  // or Failed (no terminal, no su, time-out, the helper did not answer).
  static std::unique_ptr<PrivilegedHelper> Start(const HelperLaunch& launch,
                                                 std::string_view password,
                                                 HelperStart& outcome);

  // Each is false when the helper refused or is gone.
  bool EnsureFolder(const std::string& folder);
  bool WriteFile(const std::string& path, std::string_view data);
  // Removes `relative` inside `folder` with the safe removal service (the
  // name may not leave the folder or cross a link); true when it is gone.
  bool Remove(HelperRemoval kind, const std::string& folder, const std::string& relative);

  // Ends the helper (closes its terminal, waits for it briefly).
  void Stop();

 private:
  PrivilegedHelper(intptr_t master, int pid) : master_(master), pid_(pid) {}
  bool Request(char op, std::string_view first, std::string_view second);

  intptr_t master_ = -1;  // su's terminal; on Windows the logon token
  int pid_ = -1;          // su's process (POSIX only)
};

// Largest request a helper accepts (bytes of one argument).
inline constexpr size_t kMaxHelperArgument = size_t{256} << 20;

// The helper's side, run by the helper program: switches its terminal
// (standard input) to raw mode, announces itself and serves requests until
// the terminal closes. Folders are made with their parents; files replace
// their target through a temporary file beside it; a symbolic link as the
// target is refused; removals go through the safe removal service. Returns the exit code (0 after an orderly end).
// On Windows, where no helper is started, it serves nothing and returns 1.
int ServePrivilegedRequests();

}  // namespace velva::os
