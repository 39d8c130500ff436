// The privileged helper's requests on the wire, the same over su's terminal
// and over Windows' pipe: one operation byte, two arguments each as a 4-byte
// little-endian length and its bytes; the answer is one byte, 'Y' or 'N'.
// The backends only move bytes and do the two writes below their own way.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velva::os {

inline constexpr char kHelperMakeFolder = 'F', kHelperWrite = 'W', kHelperQuit = 'Q';
inline constexpr char kHelperRemoveFile = 'r', kHelperRemoveEmptyFolder = 'd', kHelperRemoveTree = 't';
inline constexpr char kHelperYes = 'Y', kHelperNo = 'N';

// One side's byte stream; each call moves all the bytes or returns false.
struct HelperStream {
  std::function<bool(void* data, size_t size)> read;
  std::function<bool(const void* data, size_t size)> write;
};

// Writes one request (operation and both arguments). False when the stream
// failed or an argument exceeds kMaxHelperArgument.
bool SendHelperRequest(const HelperStream& stream, char op, std::string_view first, std::string_view second);

// Serves requests until the other side asks to quit or goes (0), or sends
// something out of step (1).
int ServeHelperRequests(const HelperStream& stream);

// The backend's two writes on the helper's side: `folder` with its parents
// (the folder itself must be a real folder, not a link); `path` replaced by
// `data` (a link or anything but a regular file there is refused).
bool HelperMakeFolders(const std::string& folder);
bool HelperReplaceFile(const std::string& path, std::string_view data);

}  // namespace velva::os
