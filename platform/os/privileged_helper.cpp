// The privileged helper's requests and their serving, for both backends.
#include "platform/os/privileged_helper.h"

#include "platform/os/helper_protocol.h"
#include "platform/os/safe_removal.h"

namespace velva::os {

namespace {

// Lengths travel as 4 bytes, least significant first, so 300 is sent as 44, 1, 0, 0.
bool WriteLength(const HelperStream& stream, size_t length) {
  unsigned char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(length >> (8 * i));
  return stream.write(bytes, 4);
}

// Rebuilds the length from the last byte down and rejects anything over kMaxHelperArgument before
// allocating. A zero length reads no more bytes.
bool ReadArgument(const HelperStream& stream, std::string& out) {
  unsigned char bytes[4];
  if (!stream.read(bytes, 4)) return false;
  size_t length = 0;
  for (int i = 3; i >= 0; --i) length = (length << 8) | bytes[i];
  if (length > kMaxHelperArgument) return false;
  out.resize(length);
  return length == 0 || stream.read(out.data(), length);
}

bool WriteArgument(const HelperStream& stream, std::string_view text) {
  return WriteLength(stream, text.size()) && (text.empty() || stream.write(text.data(), text.size()));
}

// One removal request on the helper's side; true when the item is gone.
bool ServeRemoval(char op, const std::string& folder, const std::string& relative) {
  RemovalOutcome outcome = RemovalOutcome::Refused;
  if (op == kHelperRemoveFile) outcome = RemoveFileInside(folder, relative);
  if (op == kHelperRemoveEmptyFolder) outcome = RemoveEmptyFolderInside(folder, relative);
  if (op == kHelperRemoveTree) outcome = RemoveTreeInside(folder, relative);
  return outcome == RemovalOutcome::Removed || outcome == RemovalOutcome::Missing;
}

// Unknown op codes answer no while the stream stays in step, as both arguments were already read.
bool Serve(char op, const std::string& first, const std::string& second) {
  switch (op) {
    case kHelperMakeFolder: return HelperMakeFolders(first);
    case kHelperWrite: return HelperReplaceFile(first, second);
    case kHelperRemoveFile:
    case kHelperRemoveEmptyFolder:
    case kHelperRemoveTree: return ServeRemoval(op, first, second);
    default: return false;
  }
}

}  // namespace

// Every request has one shape: an op byte, then two length-prefixed arguments, with empty ones in
// unused slots.
bool SendHelperRequest(const HelperStream& stream, char op, std::string_view first, std::string_view second) {
  if (first.size() > kMaxHelperArgument || second.size() > kMaxHelperArgument) return false;
  return stream.write(&op, 1) && WriteArgument(stream, first) && WriteArgument(stream, second);
}

// Returns 0 when the stream ends before an op byte or on quit, and 1 when it ends mid-request or
// an answer cannot be written. Each request gets one answer byte; quit gets none.
int ServeHelperRequests(const HelperStream& stream) {
  std::string first, second;
  for (;;) {
    char op = 0;
    if (!stream.read(&op, 1)) return 0;
    if (!ReadArgument(stream, first) || !ReadArgument(stream, second)) return 1;
    if (op == kHelperQuit) return 0;
    const char answer = Serve(op, first, second) ? kHelperYes : kHelperNo;
    if (!stream.write(&answer, 1)) return 1;
  }
}

PrivilegedHelper::~PrivilegedHelper() { Stop(); }

bool PrivilegedHelper::Request(char op, std::string_view first, std::string_view second) {
  if (channel_ == -1 || first.size() > kMaxHelperArgument || second.size() > kMaxHelperArgument) return false;
  // Wraps this object's Receive and Send so the shared wire code can drive them.
  const HelperStream stream{[this](void* d, size_t n) { return Receive(d, n); },
                            [this](const void* d, size_t n) { return Send(d, n); }};
  char answer = kHelperNo;
  if (!SendHelperRequest(stream, op, first, second) || !stream.read(&answer, 1)) {
    Stop();  // the helper is gone or out of step
    return false;
  }
  return answer == kHelperYes;
}

bool PrivilegedHelper::EnsureFolder(const std::string& folder) { return Request(kHelperMakeFolder, folder, ""); }

// The data is sent as the second argument, so its size is limited like any argument.
bool PrivilegedHelper::WriteFile(const std::string& path, std::string_view data) {
  return Request(kHelperWrite, path, data);
}

// Any kind other than File and EmptyFolder is sent as a tree removal.
bool PrivilegedHelper::Remove(HelperRemoval kind, const std::string& folder, const std::string& relative) {
  const char op = kind == HelperRemoval::File          ? kHelperRemoveFile
                  : kind == HelperRemoval::EmptyFolder ? kHelperRemoveEmptyFolder
                                                       : kHelperRemoveTree;
  return Request(op, folder, relative);
}

void PrivilegedHelper::Stop() {
  if (channel_ == -1) return;
  const HelperStream stream{[this](void* d, size_t n) { return Receive(d, n); },
                            [this](const void* d, size_t n) { return Send(d, n); }};
  // Quit expects no answer, and a failed send is ignored; the channel is closed either way.
  SendHelperRequest(stream, kHelperQuit, "", "");
  Close();
}

}  // namespace velva::os
