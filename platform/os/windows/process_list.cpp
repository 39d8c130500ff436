/*
 * Lists the processes running on the machine from one Toolhelp snapshot, either as bare executable
 * names or as full executable paths paired with whether each runs as the same user as this
 * process. Each full path comes from ExecutableOf. The user test reads each process's token SID
 * through UserOf and compares the raw SID bytes. Both helpers need a process handle opened with
 * limited query rights. Processes that cannot be opened, or whose path cannot be read, are left
 * out of the second list.
 */
#include "platform/os/process_list.h"

#include "platform/os/windows/windows_api.h"
#include <tlhelp32.h>

#include <memory>
#include <vector>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

std::vector<std::string> RunningExecutableNames() {
  std::vector<std::string> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry{};
  // The snapshot functions refuse an entry whose dwSize is not set to the structure's size.
  entry.dwSize = sizeof entry;
  // szExeFile holds only the file name, with no folder, and there is one name per process, so
  // duplicates stay.
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    names.push_back(Utf8(entry.szExeFile));
  CloseHandle(snapshot);
  return names;
}

namespace {

// The user a process runs as (its token's SID); empty when it cannot be read.
std::vector<BYTE> UserOf(HANDLE process) {
  HANDLE token = nullptr;
  std::vector<BYTE> sid;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return sid;
  DWORD size = 0;
  // This first call only reports the size needed, so its failure is expected.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    // The SID points into buffer, so its bytes are copied out before buffer goes out of scope.
    if (IsValidSid(user)) sid.assign(static_cast<BYTE*>(user), static_cast<BYTE*>(user) + GetLengthSid(user));
  }
  CloseHandle(token);
  return sid;
}

// The executable's full path of process `id`; "" when it cannot be read.
std::string ExecutableOf(HANDLE process) {
  // 32768 wide characters covers the longest extended-length path; length goes in as the buffer
  // size and comes back as the number of characters written.
  std::wstring path(32768, L'\0');
  DWORD length = DWORD(path.size());
  if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) return "";
  path.resize(length);
  return Utf8(path);
}

}  // namespace

std::vector<RunningProgram> RunningPrograms() {
  std::vector<RunningProgram> programs;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return programs;
  const std::vector<BYTE> me = UserOf(GetCurrentProcess());
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    RunningProgram program{ExecutableOf(process), false};
    // When this process's own SID cannot be read, no process counts as this user's, so two
    // unreadable SIDs never match as equal empty vectors.
    program.ofThisUser = !me.empty() && UserOf(process) == me;
    CloseHandle(process);
    if (!program.path.empty()) programs.push_back(std::move(program));
  }
  CloseHandle(snapshot);
  return programs;
}

}  // namespace velva::os
