// A helper process that runs as another account and does file operations
// for this one. It is started through "su" on a pseudo-terminal: su asks for
// the password there, this side writes it, and once the helper has put the
// terminal into raw mode the two talk a small length-prefixed protocol over
// it. The password is never an argument or an environment variable.
#pragma once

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
  PrivilegedHelper(int master, int pid) : master_(master), pid_(pid) {}
  bool Request(char op, std::string_view first, std::string_view second);

  int master_ = -1;
  int pid_ = -1;
};

// Largest request a helper accepts (bytes of one argument).
inline constexpr size_t kMaxHelperArgument = size_t{256} << 20;

// The helper's side, run by the helper program: switches its terminal
// (standard input) to raw mode, announces itself and serves requests until
// the terminal closes. Folders are made with their parents; files replace
// their target through a temporary file beside it; a symbolic link as the
// target is refused; removals go through the safe removal service. Returns the exit code (0 after an orderly end).
int ServePrivilegedRequests();

}  // namespace velva::os
