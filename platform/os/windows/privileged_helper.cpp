// The privileged helper on Windows: this program started again elevated
// through the system's consent or credentials prompt, talking over a named
// pipe that only this user and the administrators may open. The pipe exists
// (first and only instance) before the helper starts, so nobody can take its
// name; a client that is not the process the prompt started is refused.
#include "platform/os/privileged_helper.h"

#include "platform/os/windows/windows_api.h"
#include <sddl.h>
#include <shellapi.h>

#include <string>

#include "platform/os/file_info.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folders.h"
#include "platform/os/helper_protocol.h"
#include "platform/os/random_bytes.h"
#include "platform/os/windows/command_line.h"
#include "platform/os/windows/own_account.h"
#include "platform/os/windows/owned_handle.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

constexpr char kPipePrefix[] = "\\\\.\\pipe\\velva-helper-";
constexpr intptr_t kNone = -1;

// A name nobody can guess: the prefix and 16 random bytes in hexadecimal.
std::string NewPipeName() {
  unsigned char bytes[16];
  if (!FillRandomBytes(bytes, sizeof bytes)) return "";
  std::string name = kPipePrefix;
  for (unsigned char b : bytes) {
    name += "0123456789abcdef"[b >> 4];
    name += "0123456789abcdef"[b & 15];
  }
  return name;
}

// The pipe, open to this user (elevated or not) and the Administrators
// group only, no inherited entries; one instance, no remote clients.
OwnedHandle CreateHelperPipe(const std::string& name) {
  const std::wstring user = OwnUserSidText();
  if (user.empty()) return {};
  const std::wstring sddl = L"D:P(A;;GA;;;" + user + L")(A;;GA;;;BA)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return {};
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  HANDLE pipe = CreateNamedPipeW(Wide(name).c_str(),
                                 PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                 64 * 1024, 64 * 1024, 0, &attributes);
  LocalFree(descriptor);
  return OwnedHandle(pipe);
}

// The system's prompt: the program started with the verb "runas". The call
// returns once the user has answered the prompt.
HelperStart StartThroughPrompt(const std::string& program, const std::vector<std::string>& arguments,
                               intptr_t& process) {
  const std::wstring file = Wide(program);
  const std::wstring parameters = CommandLineOf(arguments);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_HIDE;
  if (!ShellExecuteExW(&info)) return GetLastError() == ERROR_CANCELLED ? HelperStart::Refused : HelperStart::Failed;
  if (info.hProcess == nullptr) return HelperStart::Failed;
  process = reinterpret_cast<intptr_t>(info.hProcess);
  return HelperStart::Accepted;
}

// Waits until a client connects, the started process ends or the time is up;
// true when the client is that process.
bool AwaitOwnClient(HANDLE pipe, HANDLE process, int timeoutMs) {
  OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event) return false;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  bool connected = ConnectNamedPipe(pipe, &overlapped) || GetLastError() == ERROR_PIPE_CONNECTED;
  if (!connected && GetLastError() == ERROR_IO_PENDING) {
    HANDLE waits[2] = {event.get(), process};
    DWORD done = 0;
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, DWORD(timeoutMs));
    connected = woke == WAIT_OBJECT_0 && GetOverlappedResult(pipe, &overlapped, &done, FALSE);
    if (!connected) {
      CancelIoEx(pipe, &overlapped);
      GetOverlappedResult(pipe, &overlapped, &done, TRUE);
    }
  }
  ULONG client = 0;
  return connected && GetNamedPipeClientProcessId(pipe, &client) && client == GetProcessId(process);
}

// One overlapped transfer on the client's pipe, waited for to its end.
bool Transfer(HANDLE pipe, char* data, DWORD size, bool write, DWORD& moved) {
  OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event) return false;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  const BOOL ok =
      write ? WriteFile(pipe, data, size, nullptr, &overlapped) : ReadFile(pipe, data, size, nullptr, &overlapped);
  if (!ok && GetLastError() != ERROR_IO_PENDING) return false;
  return GetOverlappedResult(pipe, &overlapped, &moved, TRUE);
}

// All `size` bytes through `move` in pieces the pipe takes.
template <class Move>
bool MoveAll(char* p, size_t size, Move move) {
  while (size > 0) {
    const DWORD piece = DWORD(size < (1u << 20) ? size : (1u << 20));
    DWORD moved = 0;
    if (!move(p, piece, moved) || moved == 0) return false;
    p += moved;
    size -= moved;
  }
  return true;
}

}  // namespace

bool HelperNeedsPassword() { return false; }

std::unique_ptr<PrivilegedHelper> PrivilegedHelper::Start(const HelperLaunch& launch, std::string_view,
                                                          HelperStart& outcome) {
  outcome = HelperStart::Failed;
  if (launch.helperProgram.empty()) return nullptr;
  const std::string name = NewPipeName();
  OwnedHandle pipe = name.empty() ? OwnedHandle() : CreateHelperPipe(name);
  if (!pipe) return nullptr;
  std::vector<std::string> arguments = launch.helperArguments;
  arguments.push_back(name);
  intptr_t started = 0;
  const ElevatedStarter& start = launch.elevatedStart ? launch.elevatedStart : ElevatedStarter(StartThroughPrompt);
  outcome = start(launch.helperProgram, arguments, started);
  if (outcome != HelperStart::Accepted) return nullptr;
  OwnedHandle process(reinterpret_cast<HANDLE>(started));
  if (!process || !AwaitOwnClient(pipe.get(), process.get(), launch.timeoutMs)) {
    outcome = HelperStart::Failed;
    if (process) TerminateProcess(process.get(), 1);  // a helper that did not come or a stranger did
    return nullptr;
  }
  return std::unique_ptr<PrivilegedHelper>(new PrivilegedHelper(reinterpret_cast<intptr_t>(pipe.release()),
                                                                reinterpret_cast<intptr_t>(process.release())));
}

bool PrivilegedHelper::Send(const void* data, size_t size) {
  if (channel_ == kNone) return false;
  HANDLE pipe = reinterpret_cast<HANDLE>(channel_);
  return MoveAll(static_cast<char*>(const_cast<void*>(data)), size,
                 [&](char* p, DWORD n, DWORD& moved) { return Transfer(pipe, p, n, true, moved); });
}

bool PrivilegedHelper::Receive(void* data, size_t size) {
  if (channel_ == kNone) return false;
  HANDLE pipe = reinterpret_cast<HANDLE>(channel_);
  return MoveAll(static_cast<char*>(data), size,
                 [&](char* p, DWORD n, DWORD& moved) { return Transfer(pipe, p, n, false, moved); });
}

void PrivilegedHelper::Close() {
  if (channel_ == kNone) return;
  HANDLE process = reinterpret_cast<HANDLE>(process_);
  FlushFileBuffers(reinterpret_cast<HANDLE>(channel_));
  CloseHandle(reinterpret_cast<HANDLE>(channel_));
  channel_ = kNone;
  // The helper ends when its pipe closes; one that hangs is ended.
  if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
  CloseHandle(process);
  process_ = kNone;
}

// --- the helper's side ---------------------------------------------------

bool HelperMakeFolders(const std::string& folder) {
  if (!CreateFolders(folder)) return false;
  FileInfo info;
  return GetFileInfo(folder, info) && info.kind == FileKind::Folder;
}

bool HelperReplaceFile(const std::string& path, std::string_view data) {
  FileInfo info;
  if (GetFileInfo(path, info) && info.kind != FileKind::File && info.kind != FileKind::Missing) return false;
  return ReplaceFile(path, data);
}

int ServePrivilegedRequests(const std::string& channel) {
  // Only a pipe of ours: the name is outside input.
  if (channel.rfind(kPipePrefix, 0) != 0 || channel.find('\\', sizeof kPipePrefix - 1) != std::string::npos)
    return 1;
  // Identification only: the unelevated side may learn who we are, never act as us.
  OwnedHandle pipe(CreateFileW(Wide(channel).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
  if (!pipe) return 1;
  auto transfer = [&](char* p, size_t size, bool write) {
    return MoveAll(p, size, [&](char* q, DWORD n, DWORD& moved) {
      return write ? WriteFile(pipe.get(), q, n, &moved, nullptr) : ReadFile(pipe.get(), q, n, &moved, nullptr);
    });
  };
  return ServeHelperRequests({[&](void* d, size_t n) { return transfer(static_cast<char*>(d), n, false); },
                              [&](const void* d, size_t n) {
                                return transfer(static_cast<char*>(const_cast<void*>(d)), n, true);
                              }});
}

}  // namespace velva::os
