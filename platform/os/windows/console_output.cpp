#include "platform/os/console_output.h"

#include "platform/os/windows/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

namespace velva::os {

namespace {

// A handle the starter gave us for a stream: a pipe, a file, the null device
// or a console. A windowed program started without redirection has none, or
// one that is no open handle of this process.
bool Given(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C stream writes through `descriptor` from now on. The runtime gave a
// stream without a handle no descriptor at all (-2); the system's C runtime
// (msvcrt) then refuses to reopen it, so its descriptor is set in place; the
// universal one (ucrt) keeps its stream opaque but reopens it.
void BindStream(FILE* stream, int descriptor) {
  if (_fileno(stream) == descriptor) return;
#ifdef _UCRT
  std::freopen("CONOUT$", "w", stream);
#else
  stream->_file = descriptor;
#endif
}

// Points the standard handle, its usual descriptor (1 or 2) and the C stream
// at the attached console.
void WriteToConsole(DWORD standard, FILE* stream, int descriptor) {
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
  if (opened < 0) {
    CloseHandle(console);
    return;
  }
  if (opened != descriptor) {
    const bool moved = _dup2(opened, descriptor) == 0;
    _close(opened);
    if (!moved) return;
  }
  SetStdHandle(standard, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
  BindStream(stream, descriptor);
  std::clearerr(stream);
}

}  // namespace

bool ConnectToParentConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  const bool outputGiven = Given(output), errorsGiven = Given(errors);
  if (outputGiven && errorsGiven) return false;
  // Refused as "access denied" when this process already has a console (a
  // starter may hand its own on); otherwise it was started from a window and
  // stays silent.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return false;
  // Attaching may hand out the console's own handles as standard handles; a
  // redirected stream stays where its starter sent it.
  if (outputGiven) {
    SetStdHandle(STD_OUTPUT_HANDLE, output);
  } else {
    WriteToConsole(STD_OUTPUT_HANDLE, stdout, 1);
  }
  if (errorsGiven) {
    SetStdHandle(STD_ERROR_HANDLE, errors);
  } else {
    WriteToConsole(STD_ERROR_HANDLE, stderr, 2);
  }
  return true;
}

}  // namespace velva::os
